#include "graph3d/DTriangle.h"

CDTriangle::~CDTriangle() {
  for (int i = 0; i < m_Bands.GetSize(); ++i) delete m_Bands[i];
}
