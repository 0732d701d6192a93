// The drawing on a white sheet: pan by dragging, zoom about the cursor with the wheel, zoom to
// extents; the cursor's position, the snap marker (its shape says what it took: a square for an
// end or a vertex, a circle with a cross for a point, two squares for an insert's point), the
// rubber band from a point request's base point, a selection window from its first corner, the
// points the running command has taken and the selected entity on an overlay. The scene is drawn
// again only when it or the view changed, at most once a frame; moving the mouse redraws only the
// overlay. The view is kept for the tab's life, so that a reload shows the drawing where it was.
import { ViewTransform } from './transform.js';
import { SnapIndex } from './snap.js';

const DRAG_THRESHOLD = 4;  // pixels the mouse moves before a press becomes a pan
const LINE_WIDTH = 1.5;    // pixels
const SMALLEST_TEXT = 2;   // pixels: smaller texts are not drawn
const DOT_RADIUS = 2.5;    // pixels: a point entity, as the picture draws it
const TEXT_FONT = '"DejaVu Sans Mono", monospace';
const SNAP_COLOUR = '#d98200';
const PICKED_COLOUR = '#c2185b';
const PICKED_SIZE = 5;     // pixels: half the arms of a taken point's cross
const KEPT_VIEW = 'fennimar-view';
const SNAP_WORDS = { point: 'point', end: 'end point', insert: 'insertion point', vertex: 'vertex' };

export class DrawingView {
  constructor(canvas, overlay, readout, scene) {
    this.canvas = canvas;
    this.overlay = overlay;
    this.readout = readout;
    this.scene = scene;
    this.transform = new ViewTransform();
    this.snap = new SnapIndex(scene);
    this.snapOn = true;
    this.pickBoxPixels = 6;
    this.request = { kind: 'none' };
    this.picked = [];
    this.highlight = null;
    this.scales = null;
    this.cursor = null;        // [px, py] in the view
    this.onClick = () => {};
    this.fitted = false;
    this.frameWanted = false;
    this.overlayWanted = false;
    this.lastDrawMs = 0;       // from asking for a redraw to the frame after it on the screen
    this.drawnVersion = 0;     // the scene's version last drawn
    // The page's own mapping, for a test that clicks at drawing points.
    canvas.toScreen = (x, y) => this.transform.toScreen(x, y);
    canvas.lastDrawMs = () => this.lastDrawMs;
    canvas.drawnVersion = () => this.drawnVersion;
    canvas.picked = () => this.picked;
    this.restoreView();
    this.listen();
    new ResizeObserver(() => this.resize()).observe(canvas);
    this.resize();
  }

  resize() {
    const ratio = window.devicePixelRatio || 1;
    for (const canvas of [this.canvas, this.overlay]) {
      canvas.width = Math.max(1, Math.round(canvas.clientWidth * ratio));
      canvas.height = Math.max(1, Math.round(canvas.clientHeight * ratio));
    }
    if (!this.fitted && this.scene.bounds) this.zoomExtents();
    this.redraw();
  }

  // The view the tab had before a reload, if any.
  restoreView() {
    try {
      const kept = JSON.parse(sessionStorage.getItem(KEPT_VIEW) || 'null');
      if (kept && [kept.scale, kept.left, kept.top].every(Number.isFinite) && kept.scale > 0) {
        Object.assign(this.transform, { scale: kept.scale, left: kept.left, top: kept.top });
        this.fitted = true;
      }
    } catch (error) {
      console.warn(error);
    }
  }

  keepView() {
    const { scale, left, top } = this.transform;
    sessionStorage.setItem(KEPT_VIEW, JSON.stringify({ scale, left, top }));
  }

  get width() { return this.canvas.clientWidth; }
  get height() { return this.canvas.clientHeight; }

  zoomExtents() {
    if (!this.scene.bounds) return;
    this.transform.fit(this.scene.bounds, this.width, this.height);
    this.fitted = true;
    this.redraw();
  }

  sceneChanged() {
    if (!this.fitted && this.scene.bounds && this.width > 0) this.zoomExtents();
    this.redraw();
  }

  setRequest(request, highlight, scales, pickBoxPixels, picked) {
    this.request = request;
    this.highlight = highlight;
    this.scales = scales;
    this.pickBoxPixels = pickBoxPixels;
    this.picked = picked || [];
    this.redrawOverlay();
  }

  redraw() {
    this.overlayWanted = true;
    if (this.frameWanted) return;
    this.frameWanted = true;
    const asked = performance.now();
    requestAnimationFrame(() => {
      this.frameWanted = false;
      if (this.fitted) this.keepView();
      this.drawScene();
      this.drawnVersion = this.scene.version;
      this.drawOverlay();
      // The next frame starts once this one is on the screen: the redraw's whole time.
      requestAnimationFrame(() => { this.lastDrawMs = performance.now() - asked; });
    });
  }

  redrawOverlay() {
    if (this.overlayWanted) return;
    this.overlayWanted = true;
    requestAnimationFrame(() => this.drawOverlay());
  }

  // Where a click lands: the snap point near the cursor while a point is asked and snap is on,
  // else the point under the cursor.
  pointAt(px, py) {
    if (this.request.kind === 'point' && this.snapOn) {
      const snapped = this.snap.nearest(px, py, this.transform, this.pickBoxPixels);
      if (snapped) return { point: snapped.point, snapped: snapped.kind };
    }
    return { point: this.rounded(this.transform.toDrawing(px, py)), snapped: null };
  }

  // A point under the cursor, to a tenth of a pixel: as exact as a click is, in short numbers.
  rounded([x, y]) {
    const digits = Math.min(Math.max(Math.ceil(Math.log10(10 * this.transform.scale)), 0), 12);
    return [Number(x.toFixed(digits)), Number(y.toFixed(digits))];
  }

  drawScene() {
    const context = this.canvas.getContext('2d');
    const ratio = this.canvas.width / Math.max(this.width, 1);
    context.setTransform(1, 0, 0, 1, 0, 0);
    context.fillStyle = '#ffffff';
    context.fillRect(0, 0, this.canvas.width, this.canvas.height);
    const [a, b, c, d, e, f] = this.transform.matrix();
    context.setTransform(a * ratio, b, c, d * ratio, e * ratio, f * ratio);
    context.lineWidth = LINE_WIDTH / this.transform.scale;
    context.lineJoin = 'bevel';
    // The level of detail: vertices closer than a third of a pixel are left out.
    const level = Math.floor(Math.log2(this.transform.unitsOf(1 / 3)));
    const tolerance = Math.pow(2, level);
    const seen = this.transform.visible(this.width, this.height);
    for (const tile of this.scene.tiles) {
      const box = tile.box;
      if (box.maxX < seen.minX || box.minX > seen.maxX || box.maxY < seen.minY || box.minY > seen.maxY) continue;
      for (const { colour, path } of this.scene.pathsOf(tile, level, tolerance)) {
        context.strokeStyle = colour;
        context.stroke(path);
      }
    }
    this.drawDots(context, ratio, seen);
    this.drawTexts(context, ratio);
  }

  drawDots(context, ratio, seen) {
    context.setTransform(ratio, 0, 0, ratio, 0, 0);
    for (const { colour, x, y } of this.scene.dots) {
      if (x < seen.minX || x > seen.maxX || y < seen.minY || y > seen.maxY) continue;
      const [px, py] = this.transform.toScreen(x, y);
      context.fillStyle = colour;
      context.beginPath();
      context.arc(px, py, DOT_RADIUS, 0, 2 * Math.PI);
      context.fill();
    }
  }

  drawTexts(context, ratio) {
    const seen = this.transform.visible(this.width, this.height);
    context.setTransform(ratio, 0, 0, ratio, 0, 0);
    context.textBaseline = 'alphabetic';
    let font = '';
    for (const text of this.scene.texts) {
      const box = text.box;
      if (box.maxX < seen.minX || box.minX > seen.maxX || box.maxY < seen.minY || box.minY > seen.maxY) continue;
      const size = text.h * this.transform.scale;
      if (size < SMALLEST_TEXT) continue;
      const wanted = `${size}px ${TEXT_FONT}`;
      if (wanted !== font) {
        context.font = wanted;
        font = wanted;
      }
      const [px, py] = this.transform.toScreen(text.x, text.y);
      const measured = context.measureText(text.text).width;
      const stretch = text.l > 0 && measured > 0 ? (text.l * this.transform.scale) / measured : 1;
      context.save();
      context.translate(px, py);
      context.rotate(-text.r);
      context.scale(stretch, 1);
      context.fillStyle = text.colour;
      context.fillText(text.text, 0, 0);
      context.restore();
    }
  }

  drawOverlay() {
    this.overlayWanted = false;
    const context = this.overlay.getContext('2d');
    const ratio = this.overlay.width / Math.max(this.width, 1);
    context.setTransform(1, 0, 0, 1, 0, 0);
    context.clearRect(0, 0, this.overlay.width, this.overlay.height);
    if (this.highlight) {
      const path = this.scene.pathOf(this.highlight);
      if (path) {
        const [a, b, c, d, e, f] = this.transform.matrix();
        context.setTransform(a * ratio, b, c, d * ratio, e * ratio, f * ratio);
        context.lineWidth = (3 * LINE_WIDTH) / this.transform.scale;
        context.strokeStyle = 'rgba(31, 95, 191, 0.55)';
        context.setLineDash([6 / this.transform.scale, 4 / this.transform.scale]);
        context.stroke(path);
        context.setLineDash([]);
      }
    }
    context.setTransform(ratio, 0, 0, ratio, 0, 0);
    this.drawPicked(context);
    if (!this.cursor) {
      this.readout.textContent = '';
      return;
    }
    const { point, snapped } = this.pointAt(...this.cursor);
    const [cx, cy] = snapped ? this.transform.toScreen(...point) : this.cursor;
    if (this.request.kind === 'point' && this.request.base) {
      const [bx, by] = this.transform.toScreen(...this.request.base);
      context.strokeStyle = '#555';
      context.lineWidth = 1;
      context.setLineDash([4, 3]);
      context.beginPath();
      context.moveTo(bx, by);
      context.lineTo(cx, cy);
      context.stroke();
      context.setLineDash([]);
    }
    if (snapped) drawSnapMarker(context, snapped, cx, cy, this.pickBoxPixels + 1);
    if (this.request.kind === 'entity' && this.request.base) {
      drawWindow(context, this.transform.toScreen(...this.request.base), [cx, cy]);
    } else if (this.request.kind === 'entity') {
      const half = this.pickBoxPixels;
      context.strokeStyle = '#333';
      context.lineWidth = 1;
      context.strokeRect(cx - half, cy - half, 2 * half, 2 * half);
    }
    this.readout.textContent = readout(point, this.scales, snapped);
  }

  // The points the running command has taken, each a small cross.
  drawPicked(context) {
    if (this.picked.length === 0) return;
    context.strokeStyle = PICKED_COLOUR;
    context.lineWidth = 1.5;
    context.beginPath();
    for (const [x, y] of this.picked) {
      const [px, py] = this.transform.toScreen(x, y);
      context.moveTo(px - PICKED_SIZE, py - PICKED_SIZE);
      context.lineTo(px + PICKED_SIZE, py + PICKED_SIZE);
      context.moveTo(px - PICKED_SIZE, py + PICKED_SIZE);
      context.lineTo(px + PICKED_SIZE, py - PICKED_SIZE);
    }
    context.stroke();
  }

  listen() {
    let press = null;
    this.canvas.addEventListener('pointerdown', (event) => {
      if (event.button !== 0 && event.button !== 1) return;
      press = { x: event.offsetX, y: event.offsetY, panning: event.button === 1, id: event.pointerId };
      this.canvas.setPointerCapture(event.pointerId);
    });
    this.canvas.addEventListener('pointermove', (event) => {
      this.cursor = [event.offsetX, event.offsetY];
      if (press) {
        const dx = event.offsetX - press.x;
        const dy = event.offsetY - press.y;
        if (press.panning || Math.abs(dx) > DRAG_THRESHOLD || Math.abs(dy) > DRAG_THRESHOLD) {
          press.panning = true;
          this.transform.panBy(dx, dy);
          press.x = event.offsetX;
          press.y = event.offsetY;
          this.redraw();
          return;
        }
      }
      this.redrawOverlay();
    });
    this.canvas.addEventListener('pointerup', (event) => {
      if (!press) return;
      const wasPan = press.panning;
      press = null;
      this.canvas.releasePointerCapture(event.pointerId);
      if (!wasPan && event.button === 0) {
        const { point } = this.pointAt(event.offsetX, event.offsetY);
        this.onClick(point, this.transform.unitsOf(this.pickBoxPixels));
      }
    });
    this.canvas.addEventListener('pointerleave', () => {
      this.cursor = null;
      this.redrawOverlay();
    });
    this.canvas.addEventListener('wheel', (event) => {
      event.preventDefault();
      const step = event.deltaMode === 1 ? event.deltaY * 40 : event.deltaY;
      this.transform.zoomAt(event.offsetX, event.offsetY, Math.pow(1.0015, -step));
      this.redraw();
    }, { passive: false });
  }
}

// The marker of a snap point, by its kind, centred on (cx, cy) in pixels.
function drawSnapMarker(context, kind, cx, cy, half) {
  context.strokeStyle = SNAP_COLOUR;
  context.lineWidth = 2;
  context.beginPath();
  if (kind === 'point') {
    context.arc(cx, cy, half, 0, 2 * Math.PI);
    const arm = half * Math.SQRT1_2;
    context.moveTo(cx - arm, cy - arm);
    context.lineTo(cx + arm, cy + arm);
    context.moveTo(cx - arm, cy + arm);
    context.lineTo(cx + arm, cy - arm);
  } else if (kind === 'insert') {
    const small = half * 0.6;
    context.rect(cx - half, cy - half, half + small, half + small);
    context.rect(cx - small, cy - small, half + small, half + small);
  } else {
    context.rect(cx - half, cy - half, 2 * half, 2 * half);
  }
  context.stroke();
}

// A selection window from its first corner to the cursor: drawn leftwards it is a crossing
// window (dashed, green), which also takes what crosses its edges; rightwards it takes only what
// lies wholly inside (solid, blue).
function drawWindow(context, [bx, by], [cx, cy]) {
  const crossing = cx < bx;
  context.fillStyle = crossing ? 'rgba(40, 160, 60, 0.12)' : 'rgba(40, 90, 200, 0.12)';
  context.strokeStyle = crossing ? '#28a03c' : '#285ac8';
  context.lineWidth = 1;
  context.setLineDash(crossing ? [5, 3] : []);
  context.fillRect(Math.min(bx, cx), Math.min(by, cy), Math.abs(cx - bx), Math.abs(cy - by));
  context.strokeRect(Math.min(bx, cx), Math.min(by, cy), Math.abs(cx - bx), Math.abs(cy - by));
  context.setLineDash([]);
}

function number(value, digits) {
  return Number.isFinite(value) ? value.toFixed(digits) : '-';
}

// The cursor in drawing units, in feet by the scales of the last dialog, and what snap took.
function readout([x, y], scales, snapped) {
  const parts = [`x ${number(x, 4)}   y ${number(y, 4)}`];
  if (scales) parts.push(`${number(x * scales[0], 1)} ft, ${number(y * scales[1], 1)} ft`);
  if (snapped) parts.push(`snap: ${SNAP_WORDS[snapped] || snapped}`);
  return parts.join('   |   ');
}
