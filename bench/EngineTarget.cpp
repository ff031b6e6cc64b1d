/*
 * Draws and erases dabs with the engine's own DabPainter on a picture and an agent it owns.
 * IsValid must hold before the drawing calls, as they use both directly.
 */
#include "EngineTarget.h"

#include "canvas/BrushKind.h"

namespace tv {

// The agent draws on m_picture, so the order of the members matters: the picture is made before
// the agent and destroyed after it.
EngineTarget::EngineTarget(int width, int height)
    : m_picture(Surface::CreateCompatible(width, height, nullptr)),
      m_agent(DrawAgent::Create(m_picture.get())) {
    if (m_agent) {
        m_agent->SetSmoothingMode(SmoothingMode::AntiAlias);
        m_agent->SetCompositingMode(CompositingMode::SourceOver);
    }
}

void EngineTarget::Fill(const DabSpec& dab) {
    m_painter.PaintDab(*m_agent, *m_picture, SoftBrush, dab.color, AlphaOf(dab.color), dab.x, dab.y,
                       dab.width, dab.height);
}

void EngineTarget::Erase(const DabSpec& dab, int alpha) {
    m_painter.EraseDab(*m_agent, *m_picture, alpha, dab.x, dab.y, dab.width, dab.height);
}

void EngineTarget::Clear() { m_agent->Clear(0); }

double EngineTarget::AlphaAt(int x, int y) const { return AlphaOf(m_picture->ScanLine(y)[x]); }

}  // namespace tv
