// The one mapping between drawing units (y up) and the view's pixels (y down). Drawing, snapping
// and picking all go through it.
export class ViewTransform {
  constructor() {
    this.scale = 50;     // pixels per drawing unit
    this.left = -1;      // drawing x at the view's left edge
    this.top = 7;        // drawing y at the view's top edge
  }

  toScreen(x, y) {
    return [(x - this.left) * this.scale, (this.top - y) * this.scale];
  }

  toDrawing(px, py) {
    return [this.left + px / this.scale, this.top - py / this.scale];
  }

  // A length of so many pixels, in drawing units.
  unitsOf(pixels) {
    return pixels / this.scale;
  }

  // The canvas matrix that draws in drawing units.
  matrix() {
    return [this.scale, 0, 0, -this.scale, -this.left * this.scale, this.top * this.scale];
  }

  // The drawing's rectangle the view shows.
  visible(width, height) {
    const [minX, maxY] = this.toDrawing(0, 0);
    const [maxX, minY] = this.toDrawing(width, height);
    return { minX, minY, maxX, maxY };
  }

  panBy(dx, dy) {
    this.left -= dx / this.scale;
    this.top += dy / this.scale;
  }

  // Zooms by the factor, keeping the drawing point under the pixel where it is.
  zoomAt(px, py, factor) {
    const [x, y] = this.toDrawing(px, py);
    this.scale = Math.min(Math.max(this.scale * factor, 1e-6), 1e9);
    this.left = x - px / this.scale;
    this.top = y + py / this.scale;
  }

  // Shows the bounds whole in a view of that size, with a margin of 5 % of the larger side.
  fit(bounds, width, height) {
    if (!bounds || width <= 0 || height <= 0) return;
    const spanX = Math.max(bounds.maxX - bounds.minX, 1e-9);
    const spanY = Math.max(bounds.maxY - bounds.minY, 1e-9);
    const margin = Math.max(spanX, spanY) * 0.05;
    this.scale = Math.min(width / (spanX + 2 * margin), height / (spanY + 2 * margin));
    const centreX = (bounds.minX + bounds.maxX) / 2;
    const centreY = (bounds.minY + bounds.maxY) / 2;
    this.left = centreX - width / 2 / this.scale;
    this.top = centreY + height / 2 / this.scale;
  }
}
