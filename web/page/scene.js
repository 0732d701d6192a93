// The drawing as the workbench sends it, entity by entity (see web/scene_store.h), and its
// shapes batched for drawing: one path per colour for the lines, built in drawing units once, so
// that a redraw after pan or zoom strokes a few paths instead of every entity.
export class SceneModel {
  constructor() {
    this.version = 0;
    this.entities = new Map();   // handle -> entity
    this.batches = [];           // [{colour, path}]
    this.texts = [];             // [{colour, text, x, y, h, l, r, box}]
    this.circles = [];
    this.bounds = null;
    this.changed = 0;            // counts every change, for the snap index
  }

  // Takes the changes since this.version; true when anything changed.
  apply(changes) {
    const fresh = [];
    let rebuild = false;
    for (const handle of changes.removed) {
      if (this.entities.delete(handle)) rebuild = true;
    }
    for (const entity of changes.entities) {
      if (this.entities.has(entity.h)) rebuild = true;
      else fresh.push(entity);
      this.entities.set(entity.h, entity);
    }
    this.version = changes.version;
    if (!rebuild && fresh.length === 0) return false;
    if (rebuild) {
      this.batches = [];
      this.texts = [];
      this.circles = [];
      this.bounds = null;
      this.add([...this.entities.values()]);
    } else {
      this.add(fresh);
    }
    this.changed += 1;
    return true;
  }

  add(entities) {
    const paths = new Map();
    const include = (x, y) => {
      if (!this.bounds) this.bounds = { minX: x, minY: y, maxX: x, maxY: y };
      else {
        this.bounds.minX = Math.min(this.bounds.minX, x);
        this.bounds.minY = Math.min(this.bounds.minY, y);
        this.bounds.maxX = Math.max(this.bounds.maxX, x);
        this.bounds.maxY = Math.max(this.bounds.maxY, y);
      }
    };
    for (const entity of entities) {
      for (const [colour, closed, xy] of entity.p) {
        if (xy.length < 2) continue;
        let path = paths.get(colour);
        if (!path) paths.set(colour, (path = new Path2D()));
        path.moveTo(xy[0], xy[1]);
        include(xy[0], xy[1]);
        for (let i = 2; i < xy.length; i += 2) {
          path.lineTo(xy[i], xy[i + 1]);
          include(xy[i], xy[i + 1]);
        }
        if (closed) path.closePath();
      }
      for (const [colour, x, y, r] of entity.o) {
        this.circles.push({ colour, x, y, r });
        include(x - r, y - r);
        include(x + r, y + r);
      }
      for (const [colour, text, x, y, h, l, r] of entity.t) {
        const box = textBox(x, y, h, l, r);
        this.texts.push({ colour, text, x, y, h, l, r, box });
        include(box.minX, box.minY);
        include(box.maxX, box.maxY);
      }
      for (let i = 0; i < entity.s.length; i += 2) include(entity.s[i], entity.s[i + 1]);
    }
    for (const [colour, path] of paths) this.batches.push({ colour, path });
  }

  // The path of one entity's lines and circles, for showing it selected.
  pathOf(handle) {
    const entity = this.entities.get(handle);
    if (!entity) return null;
    const path = new Path2D();
    for (const [, closed, xy] of entity.p) {
      if (xy.length < 2) continue;
      path.moveTo(xy[0], xy[1]);
      for (let i = 2; i < xy.length; i += 2) path.lineTo(xy[i], xy[i + 1]);
      if (closed) path.closePath();
    }
    for (const [, x, y, r] of entity.o) {
      path.moveTo(x + r, y);
      path.arc(x, y, r, 0, 2 * Math.PI);
    }
    for (const [, , x, y, h, l, r] of entity.t) {
      const c = Math.cos(r);
      const s = Math.sin(r);
      const length = l > 0 ? l : h;
      path.moveTo(x, y);
      path.lineTo(x + length * c, y + length * s);
      path.lineTo(x + length * c - h * s, y + length * s + h * c);
      path.lineTo(x - h * s, y + h * c);
      path.closePath();
    }
    return path;
  }

  // Every point a click snaps to: the vertices of the lines and polylines, and the snap points
  // the workbench names besides (point entities, insertion points).
  forEachSnapPoint(visit) {
    for (const entity of this.entities.values()) {
      for (const [, , xy] of entity.p) {
        for (let i = 0; i < xy.length; i += 2) visit(xy[i], xy[i + 1]);
      }
      for (let i = 0; i < entity.s.length; i += 2) visit(entity.s[i], entity.s[i + 1]);
    }
  }
}

// The axis-aligned box of a text's turned box.
function textBox(x, y, h, l, r) {
  const c = Math.cos(r);
  const s = Math.sin(r);
  const length = l > 0 ? l : h;
  const xs = [x, x + length * c, x + length * c - h * s, x - h * s];
  const ys = [y, y + length * s, y + length * s + h * c, y + h * c];
  return { minX: Math.min(...xs), minY: Math.min(...ys), maxX: Math.max(...xs), maxY: Math.max(...ys) };
}
