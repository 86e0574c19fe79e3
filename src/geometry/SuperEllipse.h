#pragma once
// Super-ellipses in the unit cell of a crossed grating, and the cone that is cut into slices of
// them. The cell runs from 0 to 1 in x and y (fractions of the periods); an ellipse is centred
// at (0.5 + sx, 0.5 + sy) and may reach beyond the cell, where it is cut off, not wrapped.
//
// Rasters hold one value per cell: 1 background (medium 1), 2 inside the first ellipse (or the
// cone), 3 inside the second ellipse. Row 0 is the top row of the cell (largest y), each row
// runs left to right, so cell (row k, column j) is raster[k * N + j].

#include <cstddef>
#include <cstdint>
#include <vector>

namespace stack::geometry {

// One super-ellipse: relative diameters and shifts, power p (|u/a|^p + |v/b|^p < 1) and the
// rotation angle in degrees.
struct SuperEllipse {
    double dx = 0.0;
    double dy = 0.0;
    double sx = 0.0;
    double sy = 0.0;
    double angle = 0.0;
    double power = 2.0;
};

using Raster = std::vector<std::uint8_t>;

enum RasterValue : std::uint8_t { rvBackground = 1, rvEllipse1 = 2, rvEllipse2 = 3 };

// Cells per side for a resolution item (0 "8 x 8" ... 8 "2048x2048"); items outside are taken
// as the nearest one.
int ResolutionSide(int item);
constexpr int kResolutionItems = 9;

// Whether the point (x, y), taken relative to the ellipse centre, lies strictly inside, by the
// plain definition (the rasters use a faster test that decides every cell the same way).
// A diameter that is not above 0 (or no number) holds no point.
bool InsideSuperEllipse(const SuperEllipse& e, double x, double y);

// Fills the raster (resized to n * n) with the background, then marks ellipse 1 with 2 and,
// with second set, ellipse 2 with 3 over it. A side n below 1 gives an empty raster.
void RasterizeEllipses(bool second, const SuperEllipse& e1, const SuperEllipse& e2, int n,
                       Raster& raster);
// One ellipse (value 2) on the background: the cone's cross-section.
void RasterizeEllipse(const SuperEllipse& e, int n, Raster& raster);

// The cone between a bottom and a top ellipse, cut into `slices` slices of equal height.
struct Cone {
    SuperEllipse bottom;
    SuperEllipse top;
    double verticalPower = 1.0;
    int slices = 5;
};

// The ellipse of slice s as the preview shows it and the sequence file holds it: s = 0 is the
// bottom ellipse, s = slices + 1 the top one; slice s in between is taken at the middle of its
// height, t = (2s - 1) / (2 slices). The vertical power acts on the difference of the
// diameters (so with any power they change linearly with s); shifts, power and angle follow
// t linearly. A diameter below 0 becomes 0. Computed in single precision, the powers in double,
// as the cone's sequence files have always been written. A slice count below 1 with a slice
// between bottom and top gives an ellipse without area.
SuperEllipse ConeSliceEllipse(const Cone& cone, int s);

// Slices 1 to cone.slices, bottom first: what a cone's sequence file holds, one ellipse layer a
// slice (each of height thickness / slices). Empty for a slice count below 1.
std::vector<SuperEllipse> ConeSlices(const Cone& cone);

}  // namespace stack::geometry
