// Where the emulated monitor's picture goes in the window. A VGA monitor
// shows every mode across the same 4:3 tube, so the 320 x 200 frame and the
// 720 x 400 text screen alike fill the largest centred 4:3 rectangle; the
// rest of the window stays black.
#pragma once

struct PictureRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const PictureRect&) const = default;
};

// Sizes are in output pixels; an empty window gets an empty rectangle.
PictureRect FitMonitorPicture(int windowWidth, int windowHeight);

// The first of the target rows that show source row `row` when sourceHeight
// rows are scaled to targetHeight by nearest neighbour, each target row
// showing the source row under its centre; row sourceHeight gives
// targetHeight. Source row r covers the target rows from this of r up to
// this of r + 1.
int FirstTargetRow(int row, int sourceHeight, int targetHeight);
