#include "view/ViewRenderer.h"

#include <algorithm>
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

// The caches are made again in bands of rows side by side, each band worth a thread from about
// an eighth of a full HD window on. Past eight the layers' reads fill the memory's bandwidth.
constexpr int kMostRebuildBands = 8;
constexpr std::int64_t kLeastBandPixels = std::int64_t{1} << 18;
constexpr int kRebuildChunkRows = 16;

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
    for (int y = inside.y; y < inside.Bottom(); ++y) {
        const std::uint32_t* row = picture.ScanLine(y) + inside.x;
        std::uint32_t alpha = 0;
        for (int x = 0; x < inside.width; ++x) {
            alpha |= row[x];
        }
        if ((alpha & 0xff000000u) != 0) {
            return false;
        }
    }
    return true;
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
    PageComposer::ComposeArea(*composedPage, *behindCache, activePicture, *frontCache, area);
}

void ViewRenderer::ForgetChangedContent(const Rect& wanted) {
    ReadStack(m_canvas, m_behindNow, m_frontNow);
    const std::uint64_t active = ShownActiveSerial(m_canvas);
    if (m_canvas.IsCompositeStale()) {
        m_cacheArea.Forget();
        m_composedArea.Forget();
        m_behindRecipe.Take(m_behindNow);
        m_frontRecipe.Take(m_frontNow);
        m_canvas.SetCompositeStale(false);
    } else if (FollowStack(wanted) || active != m_composedActive) {
        m_composedArea.Forget();
    }
    m_composedActive = active;
}

bool ViewRenderer::FollowStack(const Rect& wanted) {
    const Rect held = m_cacheArea.Held();
    const auto isClear = [&held](const Surface& picture) { return IsClearIn(picture, held); };
    std::size_t behindFirstNew = 0;
    std::size_t frontFirstNew = 0;
    const CacheChange behind = m_behindRecipe.Follow(m_behindNow, isClear, &behindFirstNew);
    const CacheChange front = m_frontRecipe.Follow(m_frontNow, isClear, &frontFirstNew);
    if (behind == CacheChange::Same && front == CacheChange::Same) {
        return false;
    }
    // The side that changed is brought up to date where the view shows the page now; what the
    // caches held beyond it is let go, to be built again if it comes into sight.
    m_cacheArea.Narrow(wanted);
    if (m_cacheArea.Held().IsEmpty() ||
        (behind == CacheChange::Different && front == CacheChange::Different)) {
        m_cacheArea.Forget();
        return true;
    }
    std::vector<Surface*> cleared;
    std::vector<CacheLayer> layers;
    AddToUpdate(behind, m_behindRecipe, behindFirstNew, behindCache.get(), m_behindAgent.get(),
                cleared, layers);
    AddToUpdate(front, m_frontRecipe, frontFirstNew, frontCache.get(), m_frontAgent.get(), cleared,
                layers);
    DrawInBands(m_cacheArea.Held(), cleared, layers);
    return true;
}

void ViewRenderer::AddToUpdate(CacheChange change, const CacheRecipe& recipe, std::size_t firstNew,
                               Surface* cache, DrawAgent* agent, std::vector<Surface*>& cleared,
                               std::vector<CacheLayer>& layers) {
    if (change == CacheChange::Same) {
        return;
    }
    if (change == CacheChange::Different) {
        cleared.push_back(cache);
        firstNew = 0;
    }
    const std::vector<CacheIngredient>& ingredients = recipe.Ingredients();
    for (std::size_t i = firstNew; i < ingredients.size(); ++i) {
        layers.push_back({ingredients[i].picture, agent});
    }
}

void ViewRenderer::BuildCaches(const Rect& area) {
    for (const Rect& piece : m_cacheArea.Extend(area)) {
        if (!piece.IsEmpty()) {
            RebuildCaches(piece);
        }
    }
}

void ViewRenderer::RebuildCaches(const Rect& area) {
    std::vector<CacheLayer> layers;
    for (const CacheIngredient& layer : m_behindRecipe.Ingredients()) {
        layers.push_back({layer.picture, m_behindAgent.get()});
    }
    for (const CacheIngredient& layer : m_frontRecipe.Ingredients()) {
        layers.push_back({layer.picture, m_frontAgent.get()});
    }
    DrawInBands(area, {behindCache.get(), frontCache.get()}, layers);
}

void ViewRenderer::DrawInBands(const Rect& area, const std::vector<Surface*>& cleared,
                               const std::vector<CacheLayer>& layers) {
    const std::int64_t pixels = std::int64_t{area.width} * area.height;
    const int bands = static_cast<int>(std::min<std::int64_t>(
        {SideBySideLimit(kMostRebuildBands), std::max<std::int64_t>(1, pixels / kLeastBandPixels),
         area.height}));
    RunSideBySide(bands, [&](int band) {
        const int top = area.y + area.height * band / bands;
        const int bottom = area.y + area.height * (band + 1) / bands;
        DrawRows(Rect{area.x, top, area.width, bottom - top}, cleared, layers);
    });
}

void ViewRenderer::DrawRows(const Rect& rows, const std::vector<Surface*>& cleared,
                            const std::vector<CacheLayer>& layers) {
    // A few rows at a time, through every layer, so that the caches' rows stay in the processor's
    // cache while the layers stream past.
    for (int y = rows.y; y < rows.Bottom(); y += kRebuildChunkRows) {
        const Rect chunk{rows.x, y, rows.width, std::min(kRebuildChunkRows, rows.Bottom() - y)};
        for (Surface* cache : cleared) {
            for (int row = chunk.y; row < chunk.Bottom(); ++row) {
                std::fill_n(cache->ScanLine(row) + chunk.x, chunk.width, std::uint32_t{0});
            }
        }
        for (const CacheLayer& layer : layers) {
            layer.cache->DrawImagePointRect(*layer.picture, chunk.x, chunk.y, chunk);
        }
    }
}

}  // namespace tv
