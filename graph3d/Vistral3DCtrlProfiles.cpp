// The control's profile list: cross-sections the container defines once and extrudes by number.
#include <algorithm>
#include <climits>
#include <memory>

#include "graph3d/Profile.h"
#include "graph3d/Vistral3DCtrl.h"

// A count below 1 or a missing array stores an empty profile: the number is still handed out,
// so the container's numbering stays in step with ours.
LONG CVistral3DCtrl::DefineProfilePtr(LONG num, float* farray2D) {
  auto profile = std::make_unique<CProfile>();
  if (num >= 1 && farray2D != nullptr && num <= INT_MAX / 2) {
    profile->m_Points.SetSize(2 * num);
    std::copy(farray2D, farray2D + 2 * num, profile->m_Points.GetData());
    profile->m_ContourSizes.Add(num);
    profile->m_nContours = 1;
  }
  return m_Profiles.Add(profile.release()) + 1;
}

// As for one contour, a negative size or no contour at all stores an empty profile.
LONG CVistral3DCtrl::DefineProfile2Ptr(LONG nContour, LONG* num, float* farray2D) {
  auto profile = std::make_unique<CProfile>();
  if (nContour >= 1 && num != nullptr && farray2D != nullptr) {
    long long total = 0;
    bool valid = true;
    for (LONG c = 0; c < nContour && valid; ++c) {
      valid = num[c] >= 0;
      total += num[c];
      valid = valid && total <= INT_MAX / 2;
    }
    if (valid) {
      profile->m_Points.SetSize(static_cast<int>(2 * total));
      std::copy(farray2D, farray2D + 2 * total, profile->m_Points.GetData());
      for (LONG c = 0; c < nContour; ++c) profile->m_ContourSizes.Add(num[c]);
      profile->m_nContours = nContour;
    }
  }
  return m_Profiles.Add(profile.release()) + 1;
}

const CVistral3DCtrl::CProfile* CVistral3DCtrl::GetProfile(LONG number) const {
  if (number < 1 || number > m_Profiles.GetSize()) return nullptr;
  return m_Profiles[number - 1];
}

void CVistral3DCtrl::RemoveLastProfile() {
  const int last = m_Profiles.GetSize() - 1;
  if (last < 0) return;
  delete m_Profiles[last];
  m_Profiles.RemoveAt(last);
}

void CVistral3DCtrl::DeleteProfiles() {
  for (int i = 0; i < m_Profiles.GetSize(); ++i) delete m_Profiles[i];
  m_Profiles.RemoveAll();
}
