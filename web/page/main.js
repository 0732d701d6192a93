// The workbench page: the connection, the drawing, the command line and the dialog, wired
// together. The page decides nothing of its own: it shows what the workbench says and sends
// what the user does.
import { Connection } from './connection.js';
import { SceneModel } from './scene.js';
import { DrawingView } from './view.js';
import { CommandLine } from './command_line.js';
import { DialogView } from './dialog.js';
import { ChoiceList } from './choices.js';

const byId = (id) => document.getElementById(id);

let state = null;
let sceneLoading = false;
let sceneWanted = 0;
const scene = new SceneModel();

const connection = new Connection({
  transcript: (lines) => commandLine.follow(lines),
  state: (next) => show(next),
  scene: ({ version }) => loadScene(version),
  end: () => { byId('ended').hidden = false; },
});

for (const id of ['download-dxf', 'download-svg']) {
  byId(id).href = connection.link(byId(id).getAttribute('href'));
}

const send = (action) => {
  if (state && state.driving) connection.send(action);
};

const view = new DrawingView(byId('view'), byId('overlay'), byId('cursor-position'), scene);
const commandLine = new CommandLine(
  { history: byId('history'), prompt: byId('prompt'), input: byId('command-input'),
    keywords: byId('keywords') },
  send);
const choices = new ChoiceList(
  { panel: byId('choices'), search: byId('choice-search'), list: byId('choice-list'), count: byId('choice-count') },
  send);
const dialog = new DialogView(
  byId('dialog-layer'),
  { layer: byId('popup-layer'), title: document.querySelector('#popup .popup-title'),
    text: document.querySelector('#popup .popup-text'), ok: byId('popup-ok') },
  { element: byId('context-menu'), whatsThis: byId('whats-this') },
  send);

view.onClick = ([x, y], pickBox) => {
  if (state && (state.request.kind === 'point' || state.request.kind === 'entity')) {
    send({ action: 'point', x, y, pickBox });
  }
};

async function loadScene(version) {
  sceneWanted = Math.max(sceneWanted, version);
  if (sceneLoading || scene.version >= sceneWanted) return;
  sceneLoading = true;
  try {
    while (scene.version < sceneWanted) {
      if (scene.apply(await connection.scene(scene.version))) view.sceneChanged();
    }
  } catch (error) {
    console.warn(error);
  } finally {
    sceneLoading = false;
  }
}

function show(next) {
  state = next;
  const fileName = (path) => path.split('/').pop();
  byId('drawing-name').textContent = fileName(state.drawing);
  byId('saves-to').textContent = state.savesTo ? fileName(state.savesTo) : '';
  byId('drawing-files').title = state.savesTo
    ? `Editing ${state.drawing}; SAVE writes ${state.savesTo}` : state.drawing;
  byId('watching').hidden = state.driving;
  commandLine.show(state, state.driving);
  choices.show(state, state.driving);
  for (const button of document.querySelectorAll('[data-line]')) button.disabled = !commandLine.atCommand;
  view.setRequest(state.request, state.highlight, state.scales, state.pickBox, state.picked);
  dialog.show(state.driving ? state.dialog : null, state.driving ? state.popup : null);
}

for (const button of document.querySelectorAll('[data-line]')) {
  button.addEventListener('click', () => send({ action: 'line', text: button.dataset.line }));
}
byId('zoom-extents').addEventListener('click', () => view.zoomExtents());

// Typing always reaches the command line: after a click anywhere outside a box (the drawing, a
// button, a download), the focus goes back to it; text selected with the mouse (in the history,
// to copy it) stays selected, and the next key pressed brings the focus back.
const takesTyping = (element) => element instanceof HTMLInputElement && element.type !== 'checkbox' ||
  element instanceof HTMLTextAreaElement || element instanceof HTMLSelectElement;
const noBoxOpen = () => state && !state.dialog && !state.popup;
document.addEventListener('click', (event) => {
  const selecting = !document.getSelection().isCollapsed;
  if (noBoxOpen() && !takesTyping(event.target) && !selecting) commandLine.focus();
});
byId('view').addEventListener('pointerup', () => {
  if (noBoxOpen()) commandLine.focus();
});
byId('take-over').addEventListener('click', () => connection.send({ action: 'takeOver' }));
const snapToggle = byId('snap-toggle');
snapToggle.addEventListener('change', () => {
  view.snapOn = snapToggle.checked;
  view.redrawOverlay();
});

document.addEventListener('keydown', (event) => {
  if (event.key === 'F3') {
    event.preventDefault();
    snapToggle.checked = !snapToggle.checked;
    snapToggle.dispatchEvent(new Event('change'));
  } else if (event.key === 'F1' && !event.defaultPrevented) {
    // Not the browser's help: the dialog's or the command line's, or none.
    event.preventDefault();
    if (commandLine.atCommand) commandLine.askHelp();
  } else if (noBoxOpen() && !takesTyping(document.activeElement) && commandLine.wants(event)) {
    // A key with no box focused: the command line's, Esc included.
    commandLine.takeKey(event);
  } else if (event.key === 'Escape' && noBoxOpen() && document.activeElement !== commandLine.input) {
    send({ action: 'cancel' });
  }
});

connection.open();
