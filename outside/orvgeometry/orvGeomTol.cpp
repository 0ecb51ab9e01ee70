/*
 * Defines the shared default tolerance, starting at a point tolerance of 1e-10.
 */
#include "outside/orvgeometry/orvGeomTol.h"

const orvGeomTol gTol;
