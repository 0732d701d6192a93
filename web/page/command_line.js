// The command line, as in a CAD program: the history above, the prompt and the typed line at the
// bottom. The history is the workbench's lines, each run of progress lines already folded into
// one status line, as the terminal shows it. Everything typed goes to the workbench as it was
// typed (commands, points, "@dx,dy", keywords); Enter sends the line (an empty one repeats the
// last command), Esc cancels, Up and Down bring back earlier lines, F1 at "Command:" asks for
// HELP (on the command typed, if any); with nothing typed at "Command:", Ctrl+Z sends UNDO,
// Ctrl+Y REDO and Delete ERASE. The keywords a point or selection prompt offers are buttons
// beside it too.
const KEPT_LINES = 5000;  // lines of history kept on the page

export class CommandLine {
  constructor(elements, send) {
    this.history = elements.history;
    this.prompt = elements.prompt;
    this.input = elements.input;
    this.keywords = elements.keywords;
    this.shownKeywords = '';
    this.send = send;
    this.lines = [''];
    this.linesFrom = 0;       // where this.lines start among all lines of the command line
    this.atCommand = false;
    this.typed = [];
    this.recall = 0;
    this.renderWanted = false;
    this.input.addEventListener('keydown', (event) => this.key(event));
  }

  // The line a key sends by itself at "Command:" with nothing typed, or null.
  shortcut(event) {
    if (!this.atCommand || this.input.value !== '' || event.altKey || event.metaKey) return null;
    const key = event.key.toLowerCase();
    if (event.ctrlKey && !event.shiftKey && key === 'z') return 'UNDO';
    if (event.ctrlKey && !event.shiftKey && key === 'y') return 'REDO';
    if (!event.ctrlKey && event.key === 'Delete') return 'ERASE';
    return null;
  }

  // Whether the command line takes the key when it is pressed with no box focused.
  wants(event) {
    if (this.input.disabled) return false;
    if (this.shortcut(event)) return true;
    if (event.ctrlKey || event.altKey || event.metaKey) return false;
    return event.key.length === 1 ||
      ['Enter', 'Backspace', 'Escape', 'ArrowUp', 'ArrowDown', 'F1'].includes(event.key);
  }

  // A key pressed elsewhere on the page, with no box focused: the command line gets it, and the
  // focus. A character is typed into it by the browser, which sends it where the focus now is.
  takeKey(event) {
    this.focus();
    if (event.key.length !== 1 || this.shortcut(event)) this.key(event);
  }

  focus() {
    if (!this.input.disabled && document.activeElement !== this.input) this.input.focus();
  }

  key(event) {
    const shortcut = this.shortcut(event);
    if (shortcut) {
      event.preventDefault();
      this.send({ action: 'line', text: shortcut });
    } else if (event.key === 'Enter') {
      event.preventDefault();
      const line = this.input.value;
      if (line.trim() !== '') this.typed.push(line);
      this.recall = this.typed.length;
      this.input.value = '';
      this.send({ action: 'line', text: line });
    } else if (event.key === 'Escape') {
      event.preventDefault();
      this.input.value = '';
      this.send({ action: 'cancel' });
    } else if (event.key === 'F1' && this.atCommand) {
      event.preventDefault();
      this.askHelp();
    } else if (event.key === 'ArrowUp' || event.key === 'ArrowDown') {
      event.preventDefault();
      this.recall = Math.min(Math.max(this.recall + (event.key === 'ArrowUp' ? -1 : 1), 0), this.typed.length);
      this.input.value = this.typed[this.recall] ?? '';
    }
  }

  // F1 at "Command:": HELP, on the command typed if any, as the terminal asks it.
  askHelp() {
    const typed = this.input.value.trim();
    this.input.value = '';
    this.send({ action: 'line', text: typed ? `HELP ${typed}` : 'HELP' });
  }

  // The command line's lines from its `from`-th on, in place of those the page has from there.
  follow({ from, lines }) {
    if (from < this.linesFrom || from > this.linesFrom + this.lines.length) {
      this.lines = lines;
      this.linesFrom = from;
    } else {
      this.lines.length = from - this.linesFrom;
      this.lines.push(...lines);
    }
    if (this.lines.length > KEPT_LINES) {
      const drop = this.lines.length - KEPT_LINES;
      this.lines.splice(0, drop);
      this.linesFrom += drop;
    }
    if (!this.renderWanted) {
      this.renderWanted = true;
      requestAnimationFrame(() => this.render());
    }
  }

  render() {
    this.renderWanted = false;
    this.history.textContent = this.lines.join('\n');
    this.history.scrollTop = this.history.scrollHeight;
  }

  show(state, enabled) {
    this.prompt.textContent = state.prompt;
    this.prompt.dataset.request = state.request.kind;
    // A point's or a selection's keywords; a question's answers are the choice list's.
    const picking = state.request.kind === 'point' || state.request.kind === 'entity';
    this.showKeywords(enabled && picking && !state.dialog && !state.popup
      ? state.request.keywords || [] : []);
    // The page drives and the command line asks for a command: F1 is HELP, the buttons work.
    this.atCommand = enabled && state.request.kind === 'command' && !state.dialog && !state.popup;
    this.input.disabled = !enabled || state.request.kind === 'none' || state.dialog !== null || state.popup !== null;
    if (!this.input.disabled && document.activeElement !== this.input && !state.dialog) this.input.focus();
  }

  // A button for each keyword the prompt offers; a click answers with the keyword.
  showKeywords(keywords) {
    const shown = keywords.join('\n');
    if (shown === this.shownKeywords) return;
    this.shownKeywords = shown;
    this.keywords.replaceChildren(...keywords.map((keyword) => {
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = keyword;
      button.dataset.keyword = keyword;
      button.addEventListener('click', () => {
        this.send({ action: 'line', text: keyword });
        this.focus();
      });
      return button;
    }));
  }
}
