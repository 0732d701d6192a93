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

// The workbench's secret for this page: the address the program printed sends the browser on to
// "/#secret=S"; the tab keeps it (no other port's page can read it) and the address shows it no
// more. Every request to /api/ carries it.
function pageSecret() {
  const given = new URLSearchParams(location.hash.slice(1)).get('secret');
  if (given) {
    sessionStorage.setItem('fennimar-secret', given);
    history.replaceState(null, '', location.pathname);
  }
  return sessionStorage.getItem('fennimar-secret') ?? '';
}

export class Connection {
  constructor(handlers) {
    this.client = pageName();
    this.secret = pageSecret();
    this.handlers = handlers;
    this.source = null;
  }

  // The address of a link to the workbench (a download), which cannot send the secret's header.
  link(path) {
    return `${path}?secret=${encodeURIComponent(this.secret)}`;
  }

  open() {
    this.source = new EventSource(
      `/api/events?client=${this.client}&secret=${encodeURIComponent(this.secret)}`);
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
      headers: { 'Content-Type': 'application/json', 'X-Fennimar-Secret': this.secret },
      body: JSON.stringify(action),
    });
    if (!response.ok) {
      const body = await response.json().catch(() => ({}));
      console.warn('refused:', response.status, body.error);
    }
    return response.ok;
  }

  async scene(since) {
    const response = await fetch(`/api/scene?since=${since}`,
      { headers: { 'X-Fennimar-Secret': this.secret } });
    if (!response.ok) throw new Error(`scene: ${response.status}`);
    return response.json();
  }
}
