// Object snap: the snap point nearest the cursor within the pick box, by the box distance in
// pixels (the larger of the distances across and up), as the host measures its pick box. The
// points are kept in a grid of cells about the pick box's size at the zoom it was built for,
// built again when the scene or the zoom has moved far from it.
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
    this.scene.forEachSnapPoint((x, y) => {
      const key = `${Math.floor(x / cellSize)},${Math.floor(y / cellSize)}`;
      let cell = this.cells.get(key);
      if (!cell) this.cells.set(key, (cell = []));
      cell.push(x, y);
    });
  }

  // [x, y] in drawing units, or null.
  nearest(px, py, transform, pickBoxPixels) {
    const radius = transform.unitsOf(pickBoxPixels);
    const wanted = 2 * radius;
    if (this.builtFor !== this.scene.changed || this.cellSize > 8 * wanted || this.cellSize < wanted / 8) {
      this.build(wanted);
    }
    const [x, y] = transform.toDrawing(px, py);
    const size = this.cellSize;
    let best = null;
    let bestDistance = Infinity;
    for (let cx = Math.floor((x - radius) / size); cx <= Math.floor((x + radius) / size); cx += 1) {
      for (let cy = Math.floor((y - radius) / size); cy <= Math.floor((y + radius) / size); cy += 1) {
        const cell = this.cells.get(`${cx},${cy}`);
        if (!cell) continue;
        for (let i = 0; i < cell.length; i += 2) {
          const [sx, sy] = transform.toScreen(cell[i], cell[i + 1]);
          const distance = Math.max(Math.abs(sx - px), Math.abs(sy - py));
          if (distance <= pickBoxPixels && distance < bestDistance) {
            best = [cell[i], cell[i + 1]];
            bestDistance = distance;
          }
        }
      }
    }
    return best;
  }
}
