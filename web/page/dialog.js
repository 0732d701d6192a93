// The dialog over the page, laid out from its template: dialog units are scaled to pixels by the
// template font's average character size (a quarter of it across, an eighth of its height down),
// the controls are in template order, which is the tab order. Enter presses the button that has
// the focus, else the default one; Esc cancels; F1 asks for the help of the box that has the
// focus; the right mouse button offers "What's This?". The framework decides everything else:
// every action carries the boxes' texts and the focus, and the form shows what comes back. A box
// the framework has made read-only looks so, and typing into it goes to the framework at once,
// which refuses it with its message. A click into a box selects its text, so that typing
// replaces it. The layout is widened, all of it alike, where a box is too narrow for its value
// (or for a coefficient typed in full).
// Messages and help topics show over it until OK (or Enter, or Esc).
const LETTERS = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz';

const MOST_WIDENING = 3;  // the layout is widened at most so many times
const BOX_PADDING = 8;    // pixels of a box that its text does not take: its padding and border
// Every box has room for at least this, as a coefficient is typed in full.
const LEAST_ROOM = '0.00000000';

// How much wider than its template the layout must be for every box to show its value whole.
function widening(dialog, units) {
  const context = document.createElement('canvas').getContext('2d');
  context.font = units.css;
  let factor = 1;
  dialog.controls.forEach((control, index) => {
    if (control.kind !== 'edit' || !(control.w > 0)) return;
    const widest = Math.max(context.measureText(dialog.texts[index] || '').width,
      context.measureText(LEAST_ROOM).width);
    const needed = widest + BOX_PADDING;
    factor = Math.max(factor, needed / (control.w * units.x));
  });
  return Math.min(factor, MOST_WIDENING);
}

function dialogUnits(font) {
  const [name, points] = font;
  const size = `${((points || 8) * 96) / 72}px`;
  const family = `"${name || 'MS Sans Serif'}", "DejaVu Sans", sans-serif`;
  const context = document.createElement('canvas').getContext('2d');
  context.font = `${size} ${family}`;
  const metrics = context.measureText(LETTERS);
  const average = Math.round(metrics.width / LETTERS.length);
  const height = Math.ceil(metrics.fontBoundingBoxAscent + metrics.fontBoundingBoxDescent);
  return { x: average / 4, y: height / 8, css: `${size} ${family}` };
}

// A click into the box selects all its text, as the focus coming by Tab does; a click into a
// box that has the focus already places the caret, as usual.
function selectOnClick(box) {
  let justFocused = false;
  box.addEventListener('focus', () => {
    box.select();
    justFocused = true;
  });
  box.addEventListener('mouseup', (event) => {
    if (justFocused) event.preventDefault();
    justFocused = false;
  });
  box.addEventListener('blur', () => { justFocused = false; });
}

export class DialogView {
  constructor(layer, popup, menu, send) {
    this.layer = layer;
    this.popup = popup;
    this.menu = menu;
    this.send = send;
    this.form = null;      // the dialog shown: {shape, controls: [element]}
    this.menuControl = null;
    popup.ok.addEventListener('click', () => this.send({ action: 'dismiss' }));
    popup.layer.addEventListener('keydown', (event) => {
      if (event.key === 'Enter' || event.key === 'Escape') {
        event.preventDefault();
        this.send({ action: 'dismiss' });
      }
    });
    menu.whatsThis.addEventListener('click', () => {
      this.hideMenu();
      if (this.menuControl !== null) this.act('contextHelp', { index: this.menuControl });
    });
    document.addEventListener('pointerdown', (event) => {
      if (!menu.element.contains(event.target)) this.hideMenu();
    });
  }

  show(dialog, popup) {
    if (!dialog) {
      this.layer.hidden = true;
      this.layer.replaceChildren();
      this.form = null;
    } else {
      const shape = `${dialog.caption}|${dialog.controls.length}`;
      if (!this.form || this.form.shape !== shape) this.build(dialog, shape);
      this.update(dialog, !popup);
    }
    this.showPopup(popup);
  }

  build(dialog, shape) {
    const units = dialogUnits(dialog.font);
    units.x *= widening(dialog, units);
    const box = document.createElement('div');
    box.className = 'dialog';
    box.setAttribute('role', 'dialog');
    const caption = document.createElement('div');
    caption.className = 'dialog-caption';
    caption.textContent = dialog.caption;
    const client = document.createElement('div');
    client.className = 'dialog-client';
    client.style.font = units.css;
    client.style.width = `${Math.round(dialog.width * units.x)}px`;
    client.style.height = `${Math.round(dialog.height * units.y)}px`;
    const controls = dialog.controls.map((control, index) => {
      let element;
      if (control.kind === 'edit') {
        element = document.createElement('input');
        element.dataset.member = control.member;
        element.addEventListener('input', () => {
          if (this.form.dialog.controls[index].readOnly) this.act('type');
        });
        element.setAttribute('aria-label', control.label || control.member);
        element.style.textAlign = control.align;
        selectOnClick(element);
      } else if (control.kind === 'button' || control.kind === 'default') {
        element = document.createElement('button');
        element.type = 'button';
        element.textContent = control.text;
        if (control.kind === 'default') element.classList.add('default');
        element.addEventListener('click', () => this.act('press', { id: control.id }));
      } else {
        element = document.createElement('label');
        element.textContent = control.text;
        element.style.textAlign = control.align;
      }
      element.dataset.index = index;
      element.dataset.id = control.id;
      element.disabled = control.disabled;
      element.tabIndex = dialog.tabOrder.includes(index) ? 0 : -1;
      element.style.left = `${Math.round(control.x * units.x)}px`;
      element.style.top = `${Math.round(control.y * units.y)}px`;
      element.style.width = `${Math.round(control.w * units.x)}px`;
      element.style.height = `${Math.round(control.h * units.y)}px`;
      element.addEventListener('contextmenu', (event) => {
        event.preventDefault();
        this.menuControl = index;
        this.menu.element.style.left = `${event.clientX}px`;
        this.menu.element.style.top = `${event.clientY}px`;
        this.menu.element.hidden = false;
      });
      return element;
    });
    // Tab follows the template's order: the elements stand in it.
    client.replaceChildren(...controls);
    box.replaceChildren(caption, client);
    box.addEventListener('keydown', (event) => this.key(event));
    this.layer.replaceChildren(box);
    this.layer.hidden = false;
    this.form = { shape, controls, dialog };
  }

  update(dialog, active) {
    this.form.dialog = dialog;
    dialog.texts.forEach((text, index) => {
      const element = this.form.controls[index];
      if (!(element instanceof HTMLInputElement)) return;
      if (element.value !== text) element.value = text;
      element.setAttribute('aria-readonly', String(dialog.controls[index].readOnly));
    });
    if (active && dialog.focus !== null) {
      const element = this.form.controls[dialog.focus];
      if (element && document.activeElement !== element) {
        element.focus();
        if (element instanceof HTMLInputElement) element.select();
      }
    }
  }

  focusIndex() {
    const index = this.form?.controls.indexOf(document.activeElement) ?? -1;
    return index >= 0 ? index : null;
  }

  // An action in the dialog, with the form's texts and focus.
  act(op, extra = {}) {
    if (!this.form) return;
    const texts = {};
    this.form.controls.forEach((element, index) => {
      if (element instanceof HTMLInputElement) texts[index] = element.value;
    });
    this.send({ action: 'dialog', op, texts, focus: this.focusIndex(), ...extra });
  }

  key(event) {
    const focused = this.focusIndex();
    if (event.key === 'Enter') {
      event.preventDefault();
      const control = focused === null ? null : this.form.dialog.controls[focused];
      const isButton = control && (control.kind === 'button' || control.kind === 'default');
      const fallback = this.form.dialog.controls.find((c) => c.kind === 'default');
      this.act('press', { id: isButton ? control.id : (fallback ? fallback.id : 1) });
    } else if (event.key === 'Escape') {
      event.preventDefault();
      this.act('cancel');
    } else if (event.key === 'F1') {
      event.preventDefault();
      if (focused !== null) this.act('help', { index: focused });
    }
  }

  showPopup(popup) {
    if (!popup) {
      this.popup.layer.hidden = true;
      return;
    }
    this.popup.title.textContent = popup.title;
    this.popup.text.textContent = popup.text;
    this.popup.layer.dataset.kind = popup.kind;
    this.popup.layer.hidden = false;
    this.popup.ok.focus();
  }

  hideMenu() {
    this.menu.element.hidden = true;
  }
}
