// The command line, as in a CAD program: the history above, the prompt and the typed line at the
// bottom. Everything typed goes to the workbench as it was typed (commands, points, "@dx,dy",
// keywords); Enter sends the line (an empty one repeats the last command), Esc cancels, Up and
// Down bring back earlier lines.
const KEPT_TEXT = 200000;  // characters of history kept on the page

export class CommandLine {
  constructor(elements, send) {
    this.history = elements.history;
    this.status = elements.status;
    this.prompt = elements.prompt;
    this.input = elements.input;
    this.send = send;
    this.text = '';
    this.textFrom = 0;        // where this.text starts among all text written
    this.typed = [];
    this.recall = 0;
    this.renderWanted = false;
    this.input.addEventListener('keydown', (event) => this.key(event));
  }

  key(event) {
    if (event.key === 'Enter') {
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
    } else if (event.key === 'ArrowUp' || event.key === 'ArrowDown') {
      event.preventDefault();
      this.recall = Math.min(Math.max(this.recall + (event.key === 'ArrowUp' ? -1 : 1), 0), this.typed.length);
      this.input.value = this.typed[this.recall] ?? '';
    }
  }

  // Text of the transcript from a place among all text written.
  append({ from, text }) {
    const end = this.textFrom + this.text.length;
    if (from > end || from < this.textFrom) {
      this.text = text;
      this.textFrom = from;
    } else {
      this.text = this.text.slice(0, from - this.textFrom) + text;
    }
    if (this.text.length > KEPT_TEXT) {
      const cut = this.text.indexOf('\n', this.text.length - KEPT_TEXT);
      const drop = cut < 0 ? this.text.length - KEPT_TEXT : cut + 1;
      this.text = this.text.slice(drop);
      this.textFrom += drop;
    }
    if (!this.renderWanted) {
      this.renderWanted = true;
      requestAnimationFrame(() => this.render());
    }
  }

  render() {
    this.renderWanted = false;
    this.history.textContent = this.text;
    this.history.scrollTop = this.history.scrollHeight;
  }

  show(state, enabled) {
    this.prompt.textContent = state.prompt;
    this.prompt.dataset.request = state.request.kind;
    this.status.textContent = state.status;
    this.input.disabled = !enabled || state.request.kind === 'none' || state.dialog !== null || state.popup !== null;
    if (!this.input.disabled && document.activeElement !== this.input && !state.dialog) this.input.focus();
  }
}
