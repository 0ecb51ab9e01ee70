// Seeded random meshes for the contour checks: grids of jittered squares cut along either
// diagonal, turned, scaled from 1e-3 to 1e4 and moved, with a smooth field, a field whose row of
// vertices sits on a class limit or a few ulps or millionths of a step off it, or one value
// everywhere.
#pragma once

#include <cmath>
#include <random>
#include <vector>

#include "grid_mesh.h"

namespace contour_test {

enum class FieldKind { Smooth, RowOnALimit, Constant };

struct ContourCase {
  FieldKind kind = FieldKind::Smooth;
  GridMesh mesh;
  double min = 0, max = 1;
  int classes = 1;
  double cell = 1;  // the length of a square's side
};

class ContourCaseMaker {
 public:
  explicit ContourCaseMaker(unsigned seed) : m_random(seed) {}

  ContourCase Next() {
    ContourCase c;
    const int pick = Int(0, 9);
    c.kind = pick < 4 ? FieldKind::Smooth : pick < 9 ? FieldKind::RowOnALimit : FieldKind::Constant;
    const int columns = Int(4, 12), rows = Int(4, 12);
    c.mesh = MakeGridMesh(
        columns, rows, 1, [](double, double) { return 0.0; },
        Int(0, 1) ? Diagonal::Rising : Diagonal::Falling);
    c.classes = Int(2, 12);
    c.min = Uniform(-50, 50);
    c.max = c.min + std::pow(10.0, Uniform(-2, 3));
    const double step = (c.max - c.min) / c.classes;
    switch (c.kind) {
      case FieldKind::Smooth:
        MakeSmooth(c);
        break;
      case FieldKind::RowOnALimit:
        MakeRow(c, step);
        break;
      case FieldKind::Constant: {
        const double value = Int(0, 1) ? step * Int(0, c.classes) + c.min : Uniform(c.min, c.max);
        for (double& v : c.mesh.value) v = value;
      }
    }
    Place(c);
    return c;
  }

 private:
  double Uniform(double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(m_random);
  }
  int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_random); }

  // The field is a function of the grid position, so it does not change with the placement.
  void MakeSmooth(ContourCase& c) {
    const double a = Uniform(0.3, 1.2), b = Uniform(0, 6), d = Uniform(0.3, 1.2), e = Uniform(0, 6);
    const double slope = Uniform(-0.3, 0.3);
    for (size_t k = 0; k < c.mesh.value.size(); ++k) {
      const double i = c.mesh.x[k], j = c.mesh.y[k];
      const double unit =
          0.5 + 0.4 * std::sin(a * i + b) * std::cos(d * j + e) + slope * (i - j) / 12;
      c.mesh.value[k] = c.min + unit * (c.max - c.min);
    }
  }

  // Rows of values rising by about half a class step, one interior row on limit k give or take
  // a little, different at every vertex.
  void MakeRow(ContourCase& c, double step) {
    const int row = Int(1, c.mesh.rows - 1);
    const int k = Int(1, c.classes - 1);
    const double limit = step * k + c.min;
    const double rise = Uniform(0.35, 0.9) * step;
    const double wobble = Uniform(0, 0.1) * rise, phase = Uniform(0, 6);
    for (size_t v = 0; v < c.mesh.value.size(); ++v) {
      const double i = c.mesh.x[v], j = c.mesh.y[v];
      if (j == row) {
        c.mesh.value[v] = NearLimit(limit, step);
      } else {
        c.mesh.value[v] = limit + rise * (j - row) + wobble * std::sin(1.3 * i + phase);
      }
    }
  }

  double NearLimit(double limit, double step) {
    static const double kSteps[] = {1e-7, 4e-7, 7e-7, 2e-6};
    const int sign = Int(0, 1) ? 1 : -1;
    switch (Int(0, 3)) {
      case 0:
        return limit;
      case 1: {
        double value = limit;
        for (int n = Int(1, 4); n > 0; --n) value = std::nextafter(value, sign * INFINITY);
        return value;
      }
      case 2: {
        float value = static_cast<float>(limit);
        for (int n = Int(1, 4); n > 0; --n) value = std::nextafter(value, sign * INFINITY);
        return value;
      }
      default:
        return limit + sign * kSteps[Int(0, 3)] * step;
    }
  }

  // Jitter inside the squares, then turn, scale and move the grid.
  void Place(ContourCase& c) {
    const double angle = Uniform(0, 2 * 3.141592653589793);
    c.cell = std::pow(10.0, Uniform(-3, 4)) / 10;
    const double dx = Uniform(-100, 100) * c.cell, dy = Uniform(-100, 100) * c.cell;
    for (size_t v = 0; v < c.mesh.x.size(); ++v) {
      const double i = c.mesh.x[v] + Uniform(-0.2, 0.2), j = c.mesh.y[v] + Uniform(-0.2, 0.2);
      c.mesh.x[v] = (std::cos(angle) * i - std::sin(angle) * j) * c.cell + dx;
      c.mesh.y[v] = (std::sin(angle) * i + std::cos(angle) * j) * c.cell + dy;
    }
  }

  std::mt19937 m_random;
};

}  // namespace contour_test
