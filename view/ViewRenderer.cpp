#include "view/ViewRenderer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>

#include "canvas/Canvas.h"
#include "pagefile/Failure.h"
#include "raster/NamedColors.h"
#include "resources/ResourceIds.h"
#include "view/RenderHost.h"
#include "view/core/PageComposer.h"
#include "view/core/SideBySide.h"

namespace tv {

namespace {

constexpr const char* kWindowAgentFailed = FailureText(Failure::WindowAgent);
constexpr const char* kLayerFailed = FailureText(Failure::CreateLayer);
constexpr const char* kOutputImageFailed = FailureText(Failure::OutputImage);
constexpr const char* kOutputAgentFailed = FailureText(Failure::OutputAgent);

// The caches and the composed page are made in bands of rows side by side, on every core: the
// layers' reads go on gaining from more threads up to at least fifteen.
constexpr int kMostBands = 32;
constexpr int kRebuildChunkRows = 16;
// The composed page reads the cache behind, the active layer and the cache in front.
constexpr std::size_t kComposedPictures = 3;

int BandCount(const Rect& area, std::size_t picturesRead) {
    return RowBandCount(area.width, area.height, static_cast<int>(picturesRead),
                        SideBySideLimit(kMostBands));
}

// What the caches are made of, from the back: the visible layers behind the active one and
// those in front of it.
void ReadStack(const Canvas& canvas, std::vector<CacheIngredient>& behind,
               std::vector<CacheIngredient>& front) {
    behind.clear();
    front.clear();
    const int activeIndex = canvas.GetActiveLayerIndex();
    for (int i = static_cast<int>(canvas.GetLayerCount()) - 1; i >= 0; --i) {
        const Layer* layer = canvas.GetLayer(i);
        if (i != activeIndex && layer->IsVisible()) {
            const Surface* picture = layer->GetPicture();
            (i > activeIndex ? behind : front).push_back({picture, picture->Serial()});
        }
    }
}

// The active layer's picture as the composed page shows it: 0 when there is none or it is
// hidden.
std::uint64_t ShownActiveSerial(const Canvas& canvas) {
    const Layer* active = canvas.GetActiveLayer();
    return active != nullptr && active->IsVisible() ? active->GetPicture()->Serial() : 0;
}

// Whether every pixel of the picture within the area is fully transparent.
bool IsClearIn(const Surface& picture, const Rect& area) {
    const Rect inside = IntersectRects(area, Rect{0, 0, picture.Width(), picture.Height()});
    if (inside.IsEmpty()) {
        return true;
    }
    // A new layer's pages are first read here, so the bands also share the cost of mapping them.
    std::atomic<bool> clear = true;
    const int bands = BandCount(inside, 1);
    RunSideBySide(bands, [&](int band) {
        const Rect rows = RowBand(inside, band, bands);
        for (int y = rows.y; y < rows.Bottom() && clear.load(std::memory_order_relaxed); ++y) {
            const std::uint32_t* row = picture.ScanLine(y) + rows.x;
            std::uint32_t alpha = 0;
            for (int x = 0; x < rows.width; ++x) {
                alpha |= row[x];
            }
            if ((alpha & 0xff000000u) != 0) {
                clear = false;
            }
        }
    });
    return clear;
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
    composedPage.reset();
    m_behind.Release();
    m_front.Release();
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
    composedPage = Surface::CreateCompatible(width, height, windowAgent.get());
    if (!composedPage || !m_behind.Create(width, height) || !m_front.Create(width, height)) {
        return kOutputImageFailed;
    }
    outputAgent = CreateAgent(composedPage.get(), CompositingMode::SourceOver);
    if (!outputAgent) {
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
    ForgetChangedContent(m_cacheArea.Held());
    ComposeArea(OnPage(dirtyRect));
}

void ViewRenderer::ComposeMissing(const Rect& area) {
    if (!composedPage || OnPage(area).IsEmpty()) {
        return;
    }
    ForgetChangedContent(OnPage(area));
    // The caches first grow by the whole area: grown piece by piece they would keep only the
    // last strip of a move, and every later change would compose the rest again.
    BuildCaches(OnPage(area));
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
    const int bands = BandCount(area, kComposedPictures);
    RunSideBySide(bands, [&](int band) {
        PageComposer::ComposeArea(*composedPage, *m_behind.Picture(), activePicture,
                                  *m_front.Picture(), RowBand(area, band, bands));
    });
}

void ViewRenderer::ForgetChangedContent(const Rect& wanted) {
    ReadStack(m_canvas, m_behindNow, m_frontNow);
    const std::uint64_t active = ShownActiveSerial(m_canvas);
    if (m_canvas.IsCompositeStale()) {
        m_cacheArea.Forget();
        m_composedArea.Forget();
        m_behind.Take(m_behindNow);
        m_front.Take(m_frontNow);
        m_canvas.SetCompositeStale(false);
    } else if (FollowStack(wanted) || active != m_composedActive) {
        m_composedArea.Forget();
    }
    m_composedActive = active;
}

bool ViewRenderer::FollowStack(const Rect& wanted) {
    const Rect held = m_cacheArea.Held();
    const auto isClear = [&held](const Surface& picture) { return IsClearIn(picture, held); };
    LayerCache::Work behind;
    LayerCache::Work front;
    const bool behindChanged = m_behind.Follow(m_behindNow, isClear, &behind);
    const bool frontChanged = m_front.Follow(m_frontNow, isClear, &front);
    if (!behindChanged && !frontChanged) {
        return false;
    }
    if (!behind.needed && !front.needed) {
        return true;
    }
    // What changed is drawn where the view shows the page now; what the caches held beyond it is
    // let go, to be built again if it comes into sight.
    m_cacheArea.Narrow(wanted);
    if (m_cacheArea.Held().IsEmpty() || (behind.clear && front.clear)) {
        ForgetCaches();
        return true;
    }
    DrawInBands(m_cacheArea.Held(), behind, front);
    m_behind.WorkDoneWhereHeld(behind);
    m_front.WorkDoneWhereHeld(front);
    return true;
}

void ViewRenderer::ForgetCaches() {
    m_cacheArea.Forget();
    m_behind.Forgotten();
    m_front.Forgotten();
}

void ViewRenderer::BuildCaches(const Rect& area) {
    for (const Rect& piece : m_cacheArea.Extend(area)) {
        if (!piece.IsEmpty()) {
            DrawInBands(piece, m_behind.WholeWork(), m_front.WholeWork());
        }
    }
}

void ViewRenderer::DrawInBands(const Rect& area, const LayerCache::Work& behind,
                               const LayerCache::Work& front) {
    const int bands = BandCount(area, m_behind.PicturesRead(behind) + m_front.PicturesRead(front));
    // The scratch rows are allocated here: memory asked for on the bands' threads would give
    // each thread an allocator arena of its own, tens of megabytes of address space apiece.
    std::vector<std::uint32_t> scratch(static_cast<std::size_t>(bands) *
                                       static_cast<std::size_t>(area.width));
    RunSideBySide(bands, [&](int band) {
        const Rect rows = RowBand(area, band, bands);
        std::uint32_t* row = scratch.data() + static_cast<std::size_t>(band) * area.width;
        // A few rows at a time through every layer, so that the caches' rows stay in the
        // processor's cache while the layers stream past.
        for (int y = rows.y; y < rows.Bottom(); y += kRebuildChunkRows) {
            const Rect chunk{area.x, y, area.width, std::min(kRebuildChunkRows, rows.Bottom() - y)};
            m_behind.DrawRows(chunk, behind, row);
            m_front.DrawRows(chunk, front, row);
        }
    });
}

}  // namespace tv
