// The drawing as the workbench sends it, entity by entity (see web/scene_store.h), and its lines
// batched for drawing, as a CAD view batches them: polylines go into tiles of a few hundred, in
// the order they came (cables come along the line, so a tile covers a stretch of it); each tile
// keeps its box and, for each level of detail it was drawn at, one path per colour built once in
// drawing units. A redraw strokes the paths of the tiles in view, at the detail of the zoom.
const TILE_SIZE = 400;  // polylines

export class SceneModel {
  constructor() {
    this.version = 0;
    this.entities = new Map();   // handle -> entity
    this.tiles = [];             // [{polylines: [{colour, closed, xy}], box, paths: Map}]
    this.texts = [];             // [{colour, text, x, y, h, l, r, box}]
    this.dots = [];              // [{colour, x, y}]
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
      this.tiles = [];
      this.texts = [];
      this.dots = [];
      this.bounds = null;
      this.add([...this.entities.values()]);
    } else {
      this.add(fresh);
    }
    this.changed += 1;
    return true;
  }

  add(entities) {
    for (const entity of entities) {
      for (const [colour, closed, xy] of chainsOf(entity)) {
        if (xy.length < 2) continue;
        let tile = this.tiles[this.tiles.length - 1];
        if (!tile || tile.polylines.length >= TILE_SIZE) {
          tile = { polylines: [], box: null, paths: new Map() };
          this.tiles.push(tile);
        }
        tile.polylines.push({ colour, closed, xy });
        tile.paths.clear();
        for (let i = 0; i < xy.length; i += 2) {
          tile.box = grow(tile.box, xy[i], xy[i + 1]);
          this.bounds = grow(this.bounds, xy[i], xy[i + 1]);
        }
      }
      for (const [colour, x, y] of entity.d) {
        this.dots.push({ colour, x, y });
        this.bounds = grow(this.bounds, x, y);
      }
      for (const [colour, text, x, y, h, l, r] of entity.t) {
        const box = textBox(x, y, h, l, r);
        this.texts.push({ colour, text, x, y, h, l, r, box });
        this.bounds = grow(grow(this.bounds, box.minX, box.minY), box.maxX, box.maxY);
      }
      for (const [, x, y] of entity.s) this.bounds = grow(this.bounds, x, y);
    }
  }

  // The paths of a tile, [{colour, path}], leaving out the vertices that lie within `tolerance`
  // (drawing units) of the last one kept: at a pixel's size they draw the same line.
  pathsOf(tile, level, tolerance) {
    let paths = tile.paths.get(level);
    if (paths) return paths;
    const byColour = new Map();
    for (const { colour, closed, xy } of tile.polylines) {
      let path = byColour.get(colour);
      if (!path) byColour.set(colour, (path = new Path2D()));
      let lastX = xy[0];
      let lastY = xy[1];
      path.moveTo(lastX, lastY);
      const end = xy.length - 2;
      for (let i = 2; i <= end; i += 2) {
        const x = xy[i];
        const y = xy[i + 1];
        if (i === end || Math.abs(x - lastX) > tolerance || Math.abs(y - lastY) > tolerance) {
          path.lineTo(x, y);
          lastX = x;
          lastY = y;
        }
      }
      if (closed) path.closePath();
    }
    paths = [...byColour].map(([colour, path]) => ({ colour, path }));
    tile.paths.set(level, paths);
    return paths;
  }

  // The path of one entity's lines, curves and texts, for showing it selected.
  pathOf(handle) {
    const entity = this.entities.get(handle);
    if (!entity) return null;
    const path = new Path2D();
    for (const [, closed, xy] of chainsOf(entity)) {
      if (xy.length < 2) continue;
      path.moveTo(xy[0], xy[1]);
      for (let i = 2; i < xy.length; i += 2) path.lineTo(xy[i], xy[i + 1]);
      if (closed) path.closePath();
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

  // Every point a click snaps to, with its kind: the vertices of the lines and polylines (an open
  // one's first and last are its ends), and the snap points the workbench names besides (point
  // entities, insertion points, the ends of arcs).
  forEachSnapPoint(visit) {
    for (const entity of this.entities.values()) {
      for (const [, closed, xy] of entity.p) {
        const last = xy.length - 2;
        for (let i = 0; i <= last; i += 2) {
          visit(xy[i], xy[i + 1], !closed && (i === 0 || i === last) ? 'end' : 'vertex');
        }
      }
      for (const [kind, x, y] of entity.s) visit(x, y, kind);
    }
  }
}

// An entity's straight paths and its curves by chords, as [colour, closed, xy].
function chainsOf(entity) {
  return [...entity.p, ...entity.c.map(([colour, xy]) => [colour, false, xy])];
}

function grow(box, x, y) {
  if (!box) return { minX: x, minY: y, maxX: x, maxY: y };
  box.minX = Math.min(box.minX, x);
  box.minY = Math.min(box.minY, y);
  box.maxX = Math.max(box.maxX, x);
  box.maxY = Math.max(box.maxY, y);
  return box;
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
