#include "view/ViewRenderer.h"

#include <algorithm>
#include <cmath>

#include "canvas/Canvas.h"
#include "pagefile/Failure.h"
#include "raster/NamedColors.h"
#include "resources/ResourceIds.h"
#include "view/RenderHost.h"
#include "view/core/PageComposer.h"

namespace tv {

namespace {

constexpr const char* kWindowAgentFailed = FailureText(Failure::WindowAgent);
constexpr const char* kLayerFailed = FailureText(Failure::CreateLayer);
constexpr const char* kOutputImageFailed = FailureText(Failure::OutputImage);
constexpr const char* kOutputAgentFailed = FailureText(Failure::OutputAgent);

// What the caches are made of, from the back: each visible layer's picture, and null for the
// active layer, which goes into neither.
void ReadStack(const Canvas& canvas, std::vector<const Surface*>& stack) {
    stack.clear();
    const int activeIndex = canvas.GetActiveLayerIndex();
    for (int i = static_cast<int>(canvas.GetLayerCount()) - 1; i >= 0; --i) {
        const Layer* layer = canvas.GetLayer(i);
        if (i == activeIndex) {
            stack.push_back(nullptr);
        } else if (layer->IsVisible()) {
            stack.push_back(layer->GetPicture());
        }
    }
}

// The whole window pixels a drawn rectangle touches, within the client area.
Rect TouchedPixels(const RectF& drawn, WindowSize client) {
    if (!(drawn.width > 0) || !(drawn.height > 0)) {
        return Rect{};
    }
    const double left = std::max(0.0, std::floor(static_cast<double>(drawn.x)));
    const double top = std::max(0.0, std::floor(static_cast<double>(drawn.y)));
    const double right =
        std::min<double>(client.width, std::ceil(static_cast<double>(drawn.x) + drawn.width));
    const double bottom =
        std::min<double>(client.height, std::ceil(static_cast<double>(drawn.y) + drawn.height));
    if (left >= right || top >= bottom) {
        return Rect{};
    }
    return Rect{static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                static_cast<int>(bottom - top)};
}

std::unique_ptr<DrawAgent> CreateAgent(Surface* target, CompositingMode mode) {
    auto agent = DrawAgent::Create(target);
    if (agent) {
        agent->SetCompositingMode(mode);
    }
    return agent;
}

}  // namespace

ViewRenderer::ViewRenderer(Canvas& canvas, const ViewGeometry& geometry)
    : m_canvas(canvas), m_geometry(geometry) {}

ViewRenderer::~ViewRenderer() {
    if (windowAgent) {
        m_canvas.SetReferenceAgent(nullptr);
    }
    ReleaseOffscreen();
}

const char* ViewRenderer::CreateWindowPicture(WindowSize client) {
    m_zoomedCopy.Bind(nullptr, nullptr);
    windowAgent.reset();
    m_window = Surface::Create(std::max(client.width, 1), std::max(client.height, 1),
                               PixelFormat::PremultipliedArgb);
    windowAgent = CreateAgent(m_window.get(), CompositingMode::SourceCopy);
    if (!windowAgent) {
        m_window.reset();
        m_canvas.SetReferenceAgent(nullptr);
        return kWindowAgentFailed;
    }
    windowAgent->Clear(kMarginGrey);
    m_canvas.SetReferenceAgent(windowAgent.get());
    m_zoomedCopy.Bind(windowAgent.get(), composedPage.get());
    return nullptr;
}

const char* ViewRenderer::ResizeWindow(WindowSize client) {
    if (!windowAgent ||
        (m_window->Width() == client.width && m_window->Height() == client.height)) {
        return nullptr;
    }
    return CreateWindowPicture(client);
}

void ViewRenderer::ReleaseOffscreen() {
    m_zoomedCopy.Bind(nullptr, nullptr);
    outputAgent.reset();
    m_frontAgent.reset();
    m_behindAgent.reset();
    composedPage.reset();
    frontCache.reset();
    behindCache.reset();
    m_cacheArea.Forget();
    m_composedArea.Forget();
}

const char* ViewRenderer::CreateOffscreen() {
    ReleaseOffscreen();
    if (!windowAgent) {
        return nullptr;
    }
    const int width = m_geometry.pageWidth;
    const int height = m_geometry.pageHeight;
    for (auto* image : {&composedPage, &frontCache, &behindCache}) {
        *image = Surface::CreateCompatible(width, height, windowAgent.get());
        if (!*image) {
            return kOutputImageFailed;
        }
    }
    outputAgent = CreateAgent(composedPage.get(), CompositingMode::SourceOver);
    m_frontAgent = CreateAgent(frontCache.get(), CompositingMode::SourceOver);
    m_behindAgent = CreateAgent(behindCache.get(), CompositingMode::SourceOver);
    if (!outputAgent || !m_frontAgent || !m_behindAgent) {
        return kOutputAgentFailed;
    }
    // The composed page starts as zeroed memory and is not cleared to white: every area is
    // composed over white before it is read (m_composedArea), and a clear would write the whole
    // picture, which for a tall page is gigabytes nobody looks at.
    m_zoomedCopy.Bind(windowAgent.get(), composedPage.get());
    return nullptr;
}

void ViewRenderer::ShowNoPage() {
    ReleaseOffscreen();
    if (windowAgent) {
        windowAgent->Clear(kMarginGrey);
    }
}

const char* ViewRenderer::AddFirstLayer(RenderHost& host) {
    windowAgent->Clear(kMarginGrey);
    m_canvas.SetReferenceAgent(windowAgent.get());
    m_canvas.AddLayer();
    if (m_canvas.GetLayerCount() == 0) {
        return kLayerFailed;
    }
    if (std::unique_ptr<Surface> label = host.LoadBitmap(kLayerLabelBitmap)) {
        m_canvas.GetActiveLabelAgent()->DrawImage(*label, 0, 5);
    }
    return nullptr;
}

PaintResult ViewRenderer::Paint(RenderHost& host, WindowSize client, WindowPoint scroll,
                                const Rect& pageArea) {
    if (!windowAgent) {
        host.SetScrollRange(WindowSize{});
        if (const char* failure = CreateWindowPicture(client)) {
            return PaintResult{failure, {}};
        }
        if (const char* failure = CreateOffscreen()) {
            return PaintResult{failure, {}};
        }
        host.SetScrollRange(WindowSize{m_geometry.pageWidth, m_geometry.pageHeight});
    }
    if (m_canvas.GetLayerCount() == 0) {
        if (const char* failure = AddFirstLayer(host)) {
            return PaintResult{failure, {}};
        }
    }
    if (m_canvas.IsLayerWindowStale()) {
        host.RebuildLayerWindow();
    }
    return PaintResult{nullptr, PaintPage(client, scroll, pageArea)};
}

Rect ViewRenderer::PaintPage(WindowSize client, WindowPoint scroll, const Rect& pageArea) {
    const bool fullRedraw = pageArea.IsEmpty();
    if (fullRedraw) {
        dirtyRect = m_geometry.VisiblePageArea(client, scroll);
        PaintMarginsAndBorder(client);
        ComposeMissing(dirtyRect);
    } else {
        dirtyRect = pageArea;
        ComposeDirtyRect();
    }
    const Rect& dirty = dirtyRect;
    const RectF drawn = m_geometry.PageToWindow(dirty, scroll);
    if (!dirty.IsEmpty()) {
        m_zoomedCopy.Draw(drawn, dirty);
    }
    dirtyRect.width = 0;
    dirtyRect.height = 0;
    return fullRedraw ? Rect{0, 0, client.width, client.height} : TouchedPixels(drawn, client);
}

void ViewRenderer::PaintMarginsAndBorder(WindowSize client) {
    for (const Rect& margin : m_geometry.MarginRects(client)) {
        if (!margin.IsEmpty()) {
            windowAgent->FillRectangleI(kMarginGrey, margin.x, margin.y, margin.width,
                                        margin.height);
        }
    }
    const RectF border = m_geometry.BorderRect();
    windowAgent->DrawRectangle(kOpaqueBlack, border.x, border.y, border.width, border.height);
}

Rect ViewRenderer::OnPage(const Rect& area) const {
    return IntersectRects(area, Rect{0, 0, composedPage->Width(), composedPage->Height()});
}

void ViewRenderer::ComposeDirtyRect() {
    if (!composedPage || OnPage(dirtyRect).IsEmpty()) {
        return;
    }
    ForgetChangedContent();
    ComposeArea(OnPage(dirtyRect));
}

void ViewRenderer::ComposeMissing(const Rect& area) {
    if (!composedPage || OnPage(area).IsEmpty()) {
        return;
    }
    ForgetChangedContent();
    for (const Rect& piece : m_composedArea.Extend(OnPage(area))) {
        if (!piece.IsEmpty()) {
            ComposeArea(piece);
        }
    }
}

void ViewRenderer::ComposeArea(const Rect& area) {
    BuildCaches(area);
    const Layer* active = m_canvas.GetActiveLayer();
    const Surface* activePicture =
        active != nullptr && active->IsVisible() ? active->GetPicture() : nullptr;
    PageComposer::ComposeArea(*composedPage, *behindCache, activePicture, *frontCache, area);
}

void ViewRenderer::ForgetChangedContent() {
    ReadStack(m_canvas, m_currentStack);
    if (!m_canvas.IsCompositeStale() && m_currentStack == m_stackKey) {
        return;
    }
    m_cacheArea.Forget();
    m_composedArea.Forget();
    m_stackKey.swap(m_currentStack);
    m_canvas.SetCompositeStale(false);
}

void ViewRenderer::BuildCaches(const Rect& area) {
    for (const Rect& piece : m_cacheArea.Extend(area)) {
        if (!piece.IsEmpty()) {
            RebuildCaches(piece);
        }
    }
}

void ViewRenderer::RebuildCaches(const Rect& area) {
    for (DrawAgent* agent : {m_frontAgent.get(), m_behindAgent.get()}) {
        agent->SetCompositingMode(CompositingMode::SourceCopy);
        agent->FillRectangleI(kTransparent, area.x, area.y, area.width, area.height);
        agent->SetCompositingMode(CompositingMode::SourceOver);
    }
    const int activeIndex = m_canvas.GetActiveLayerIndex();
    for (int i = static_cast<int>(m_canvas.GetLayerCount()) - 1; i >= 0; --i) {
        const Layer* layer = m_canvas.GetLayer(i);
        if (!layer->IsVisible() || i == activeIndex) {
            continue;
        }
        DrawAgent& cache = i > activeIndex ? *m_behindAgent : *m_frontAgent;
        cache.DrawImagePointRect(*layer->GetPicture(), area.x, area.y, area);
    }
}

}  // namespace tv
