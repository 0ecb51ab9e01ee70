// CompiledRuns: the display list's runs of elements that draw from their own data alone, recorded
// once into OpenGL vertex buffers, which the frames then draw from.
#pragma once

#include <vector>

#include "graph3d/RunDrawing.h"
#include "platform/base/types.h"

class CVistral3DCtrl;

class CompiledRuns {
 public:
  // Display-list positions first to end - 1, which hold no element of another kind.
  struct Run {
    int first = 0;
    int end = 0;
    unsigned buffer = 0;
    // Its draws and what it leaves current; the vertex arrays themselves live in the buffer.
    run_drawing::Recording drawing;
  };

  CompiledRuns();
  ~CompiledRuns();
  CompiledRuns(const CompiledRuns&) = delete;
  CompiledRuns& operator=(const CompiledRuns&) = delete;

  // At the start of a frame: records the runs among the elements added since the last frame, in
  // the current context. False when that is not the context the runs belong to, or the context
  // has no vertex buffers: the walk then draws every element itself.
  bool BeginFrame(CVistral3DCtrl* control);
  // In display-list order.
  const std::vector<Run>& GetRuns() const { return m_runs; }
  // Draws run i in the frame's pass.
  void Play(size_t i, int pass);
  // Starts over: deletes the buffers now when their context is current, otherwise at the next
  // frame in that context.
  void Clear();
  // Starts over once the buffers' context is gone, and the buffers with it.
  void Forget();

 private:
  struct Drawing;

  void Compile(CVistral3DCtrl* control, int first, int end);

  HGLRC m_context = nullptr;
  // Buffers still to delete, of the context m_context was before the last Clear.
  std::vector<unsigned> m_stale;
  HGLRC m_staleContext = nullptr;
  // The elements before this position are compiled or drawn by the walk.
  int m_covered = 0;
  std::vector<Run> m_runs;
  // Per run, how the frame under way drew it in pass 0 or 1.
  std::vector<Drawing> m_drawn;
};
