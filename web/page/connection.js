// The page's line to the workbench: one stream of updates (server-sent events) and the actions
// it sends. The page keeps its name for the whole life of the tab, so that reloading the tab
// drives on where it was.
function pageName() {
  let name = sessionStorage.getItem('fennimar-page');
  if (!name) {
    name = crypto.randomUUID();
    sessionStorage.setItem('fennimar-page', name);
  }
  return name;
}

export class Connection {
  constructor(handlers) {
    this.client = pageName();
    this.handlers = handlers;
    this.source = null;
  }

  open() {
    this.source = new EventSource(`/api/events?client=${this.client}`);
    for (const name of ['transcript', 'state', 'scene']) {
      this.source.addEventListener(name, (event) => this.handlers[name](JSON.parse(event.data)));
    }
    this.source.addEventListener('end', () => {
      this.source.close();
      this.handlers.end();
    });
    this.source.addEventListener('error', () => this.handlers.connection?.(false));
    this.source.addEventListener('open', () => this.handlers.connection?.(true));
  }

  async send(action) {
    const response = await fetch(`/api/action?client=${this.client}`, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify(action),
    });
    if (!response.ok) {
      const body = await response.json().catch(() => ({}));
      console.warn('refused:', response.status, body.error);
    }
    return response.ok;
  }

  async scene(since) {
    const response = await fetch(`/api/scene?since=${since}`);
    if (!response.ok) throw new Error(`scene: ${response.status}`);
    return response.json();
  }
}
