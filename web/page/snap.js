// Object snap: within the pick box, the snap point of the kind a designer most likely aims at,
// and among those the nearest, by the box distance in pixels (the larger of the distances across
// and up), as the host measures its pick box. Point entities (a profile's attachment points)
// come first, then the ends of lines and polylines, insertion points, and only then the vertices
// inside a polyline: a click beside a pole takes the pole's point even where a cable's vertex
// lies nearer. The points are kept in a grid of cells about the pick box's size at the zoom it
// was built for, built again when the scene or the zoom has moved far from it.
export const SNAP_KINDS = ['point', 'end', 'insert', 'vertex'];

export class SnapIndex {
  constructor(scene) {
    this.scene = scene;
    this.cells = new Map();
    this.cellSize = 0;
    this.builtFor = -1;
  }

  build(cellSize) {
    this.cells.clear();
    this.cellSize = cellSize;
    this.builtFor = this.scene.changed;
    this.scene.forEachSnapPoint((x, y, kind) => {
      const key = `${Math.floor(x / cellSize)},${Math.floor(y / cellSize)}`;
      let cell = this.cells.get(key);
      if (!cell) this.cells.set(key, (cell = []));
      cell.push(x, y, Math.max(SNAP_KINDS.indexOf(kind), 0));
    });
  }

  // {point: [x, y] in drawing units, kind}, or null.
  nearest(px, py, transform, pickBoxPixels) {
    const radius = transform.unitsOf(pickBoxPixels);
    const wanted = 2 * radius;
    if (this.builtFor !== this.scene.changed || this.cellSize > 8 * wanted || this.cellSize < wanted / 8) {
      this.build(wanted);
    }
    const [x, y] = transform.toDrawing(px, py);
    const size = this.cellSize;
    let best = null;
    let bestRank = Infinity;
    let bestDistance = Infinity;
    for (let cx = Math.floor((x - radius) / size); cx <= Math.floor((x + radius) / size); cx += 1) {
      for (let cy = Math.floor((y - radius) / size); cy <= Math.floor((y + radius) / size); cy += 1) {
        const cell = this.cells.get(`${cx},${cy}`);
        if (!cell) continue;
        for (let i = 0; i < cell.length; i += 3) {
          const rank = cell[i + 2];
          if (rank > bestRank) continue;
          const [sx, sy] = transform.toScreen(cell[i], cell[i + 1]);
          const distance = Math.max(Math.abs(sx - px), Math.abs(sy - py));
          if (distance <= pickBoxPixels && (rank < bestRank || distance < bestDistance)) {
            best = { point: [cell[i], cell[i + 1]], kind: SNAP_KINDS[rank] };
            bestRank = rank;
            bestDistance = distance;
          }
        }
      }
    }
    return best;
  }
}
