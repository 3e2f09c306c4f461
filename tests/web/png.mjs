// Reads the host's PNG dumps: 8-bit indexed or RGB, not interlaced, as
// platform/host/png_file.cpp writes them; returns RGBA pixels.
import { readFileSync } from 'node:fs';
import { inflateSync } from 'node:zlib';

export function ReadPng(path) {
  const bytes = readFileSync(path);
  let width, height, colourType, palette, idat = [];
  for (let at = 8; at < bytes.length;) {
    const length = bytes.readUInt32BE(at), type = bytes.toString('latin1', at + 4, at + 8);
    const data = bytes.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      [width, height] = [data.readUInt32BE(0), data.readUInt32BE(4)];
      colourType = data[9];
      if (data[8] !== 8 || data[12] !== 0 || (colourType !== 2 && colourType !== 3)) throw new Error(`${path}: not a PNG of ours`);
    }
    if (type === 'PLTE') palette = data;
    if (type === 'IDAT') idat.push(data);
    at += 12 + length;
  }
  const channels = colourType === 2 ? 3 : 1, stride = width * channels;
  const raw = inflateSync(Buffer.concat(idat)), pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)], line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? pixels[y * stride + x - channels] : 0, b = y ? pixels[(y - 1) * stride + x] : 0;
      const c = x >= channels && y ? pixels[(y - 1) * stride + x - channels] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const predictor = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][filter];
      pixels[y * stride + x] = line[x] + predictor;
    }
  }
  const rgba = Buffer.alloc(width * height * 4);
  for (let i = 0; i < width * height; ++i) {
    const rgb = colourType === 2 ? pixels.subarray(i * 3, i * 3 + 3) : palette.subarray(pixels[i] * 3, pixels[i] * 3 + 3);
    rgba.set(rgb, i * 4);
    rgba[i * 4 + 3] = 255;
  }
  return {width, height, rgba};
}
