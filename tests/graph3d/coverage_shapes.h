// Outlines that are hard to triangulate, shared by the coverage tests and the peer check.
#pragma once

#include <string>
#include <vector>

struct CoverageShape {
  std::string name;
  std::vector<float> points;  // x, y, z of each vertex
};

std::vector<float> FromXY(const std::vector<double>& xy, double scale = 1.0);
// The same outline started at another vertex, optionally in the other direction.
std::vector<float> Relisted(const std::vector<float>& points, int start, bool reversed);
// The L of 2,000 mm listed from its reflex neighbour, turned about x and y and moved far out.
std::vector<float> TiltedL();
// Every listing of the L-hexagon, a comb, a random star, two small profiles in metres and the
// tilted L.
std::vector<CoverageShape> CoverageShapes();

extern const std::vector<double> kLHexagonXY;
