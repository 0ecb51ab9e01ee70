// CButtonST.
#include "outside/buttonst/ButtonST.h"

// The button holds no members of its own, so the base class does all the cleanup.
CButtonST::~CButtonST() = default;
