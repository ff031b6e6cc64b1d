/*
 * Keeps a copy of a growing rectangle of a picture, at the same coordinates as in the picture.
 * CreateImage has to run before CreateAgent, which draws into that image. Begin then copies a
 * first area and Cover adds what is still lacking, while End forgets the area but keeps image and
 * agent for the next Begin.
 */
#include "canvas/UndoSnapshot.h"

namespace tv {

bool UndoSnapshot::CreateImage(int width, int height, const DrawAgent* reference) {
    undoSnapshot = Surface::CreateCompatible(width, height, reference);
    return undoSnapshot != nullptr;
}

bool UndoSnapshot::CreateAgent() {
    undoAgent = DrawAgent::Create(undoSnapshot.get());
    if (!undoAgent) {
        return false;
    }
    // Copied pixels replace what an earlier use left in the image, alpha included, instead of
    // blending with it.
    undoAgent->SetCompositingMode(CompositingMode::SourceCopy);
    return true;
}

void UndoSnapshot::Release() {
    // The agent goes first because it draws into the surface.
    undoAgent.reset();
    undoSnapshot.reset();
    End();
}

Rect UndoSnapshot::Bounds() const {
    return undoSnapshot ? Rect{0, 0, undoSnapshot->Width(), undoSnapshot->Height()} : Rect{};
}

void UndoSnapshot::Copy(const Surface& picture, const Rect& area) {
    if (undoAgent && !area.IsEmpty()) {
        undoAgent->DrawImagePointRect(picture, area.x, area.y, area);
    }
}

void UndoSnapshot::Begin(const Surface& picture, const Rect& area) {
    m_active = true;
    m_covered = IntersectRects(area, Bounds());
    Copy(picture, m_covered);
}

void UndoSnapshot::Cover(const Surface& picture, const Rect& needed) {
    const Rect wanted = IntersectRects(needed, Bounds());
    if (!m_active || wanted.IsEmpty()) {
        return;
    }
    if (m_covered.IsEmpty()) {
        m_covered = wanted;
        Copy(picture, wanted);
        return;
    }
    const Rect old = m_covered;
    // Only the added strips are copied, so pixels kept earlier are not overwritten with the
    // picture's present ones. Growing (10, 10, 10, 10) by (15, 5, 10, 10) copies a 15 by 5 band
    // above and a 5 by 10 part on the right; the two empty strips are skipped in Copy.
    const Rect grown = UniteRects(old, wanted);
    if (grown == old) {
        return;
    }
    // The grown rectangle minus the old one: full-width bands above and below, and the parts
    // left and right of it at its own height.
    Copy(picture, Rect{grown.x, grown.y, grown.width, old.y - grown.y});
    Copy(picture, Rect{grown.x, old.Bottom(), grown.width, grown.Bottom() - old.Bottom()});
    Copy(picture, Rect{grown.x, old.y, old.x - grown.x, old.height});
    Copy(picture, Rect{old.Right(), old.y, grown.Right() - old.Right(), old.height});
    m_covered = grown;
}

void UndoSnapshot::End() {
    m_active = false;
    m_covered = Rect{};
}

}  // namespace tv
