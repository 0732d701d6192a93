// The choices a text request offers (the keywords the command declared before it: the code
// words of the conductor catalogue, the loading districts, Yes and No): a list above the command
// line with a search box that narrows it as one types. A click answers the request with the
// choice as if it had been typed; typing on the command line still answers anything else (a
// file name, "?").
const SHOWN = 300;  // the most buttons the list holds at once; the search finds the others

export class ChoiceList {
  constructor(elements, send) {
    this.panel = elements.panel;
    this.search = elements.search;
    this.list = elements.list;
    this.count = elements.count;
    this.send = send;
    this.choices = [];
    this.shape = '';
    this.search.addEventListener('input', () => this.render());
    this.search.addEventListener('keydown', (event) => {
      if (event.key === 'Enter') {
        event.preventDefault();
        const first = this.list.querySelector('button');
        if (first) first.click();
      } else if (event.key === 'Escape') {
        event.preventDefault();
        this.send({ action: 'cancel' });
      }
    });
  }

  show(state, enabled) {
    const request = state.request;
    const offered = enabled && request.kind === 'text' && !state.dialog && !state.popup
      ? (request.keywords || []) : [];
    const shape = `${state.prompt}|${offered.join(' ')}`;
    if (shape !== this.shape) {
      this.shape = shape;
      this.choices = offered;
      this.search.value = '';
      this.render();
    }
    this.panel.hidden = offered.length === 0;
  }

  render() {
    const wanted = this.search.value.trim().toLowerCase();
    const matching = this.choices.filter((choice) => choice.toLowerCase().includes(wanted));
    this.list.replaceChildren(...matching.slice(0, SHOWN).map((choice) => {
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = choice;
      button.addEventListener('click', () => this.send({ action: 'line', text: choice }));
      return button;
    }));
    this.count.textContent = matching.length === this.choices.length
      ? `${this.choices.length} choices` : `${matching.length} of ${this.choices.length}`;
  }
}
