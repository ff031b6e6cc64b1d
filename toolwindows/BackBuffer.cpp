#include "toolwindows/BackBuffer.h"

#include <QImage>
#include <QPainter>

#include "raster/DrawAgent.h"
#include "raster/Surface.h"

namespace tv {

BackBuffer::BackBuffer() = default;

BackBuffer::~BackBuffer() {
    // The agent draws on the surface, so it goes first.
    m_agent.reset();
    m_surface.reset();
}

DrawAgent* BackBuffer::Begin(int width, int height) {
    if (m_surface && m_surface->Width() == width && m_surface->Height() == height) {
        return m_agent.get();
    }
    m_agent.reset();
    m_surface = Surface::Create(width, height, PixelFormat::PremultipliedArgb);
    if (m_surface) {
        m_agent = DrawAgent::Create(m_surface.get());
    }
    return m_agent.get();
}

void BackBuffer::Present(QPainter& painter) const {
    if (!m_surface) {
        return;
    }
    // Premultiplied words in the order Qt's premultiplied ARGB32 keeps them; the rows follow
    // each other without a gap.
    const QImage image(reinterpret_cast<const uchar*>(m_surface->ScanLine(0)), m_surface->Width(),
                       m_surface->Height(), m_surface->Width() * 4,
                       QImage::Format_ARGB32_Premultiplied);
    painter.drawImage(0, 0, image);
}

}  // namespace tv
