/*
 * Keeps a page as plain vectors of pixel words and carries out layer operations, painting, growth,
 * undo and redo on them. Recorded operations go into one list of steps, and m_pos counts those now
 * applied: steps below it can be undone, steps from it on redone. Undo and Redo move m_pos by one
 * and hand the step to Unapply or Reapply. A step's index fits just the layer order at its own
 * place in the list, so steps must be taken back and replayed strictly in turn.
 */
#include "PageModel.h"

#include <algorithm>
#include <utility>

namespace tv {

PageModel::PageModel(int width, int height, int capacity, int undoDepth, PixelWords newLabel)
    : m_width(width),
      m_height(height),
      m_capacity(capacity),
      m_undoDepth(undoDepth),
      m_newLabel(std::move(newLabel)) {}

PixelWords PageModel::Blank() const {
    // The cast comes before the product, so a large page is multiplied in size_t and not in int.
    return PixelWords(static_cast<std::size_t>(m_width) * m_height, 0);
}

// A picture of an older, smaller page at the top-left of one of the page's size.
PixelWords PageModel::Widened(const PixelWords& picture, int width, int height) const {
    PixelWords widened = Blank();
    for (int y = 0; y < height; ++y) {
        std::copy_n(picture.begin() + static_cast<std::ptrdiff_t>(y) * width, width,
                    widened.begin() + static_cast<std::ptrdiff_t>(y) * m_width);
    }
    return widened;
}

void PageModel::AddFirstLayer(PixelWords whiteLabel) {
    m_layers.push_back(ModelLayer{Blank(), std::move(whiteLabel), true});
}

// Called after an erase, with at least one layer left. Index 2 with two layers left gives 1; index
// 0 stays 0.
void PageModel::SelectWithin(int index) {
    m_active = std::min(index, static_cast<int>(m_layers.size()) - 1);
}

void PageModel::Erase(int index) { m_layers.erase(m_layers.begin() + index); }

void PageModel::DiscardRedo() { m_steps.resize(static_cast<std::size_t>(m_pos)); }

// Undone steps go first, since they no longer follow from the page. One step is added at a time,
// so dropping one oldest step keeps the depth. With depth 0 the new step is dropped at once and
// m_pos stays 0.
void PageModel::Push(ModelStep step) {
    DiscardRedo();
    m_steps.push_back(std::move(step));
    if (static_cast<int>(m_steps.size()) > m_undoDepth) {
        m_steps.erase(m_steps.begin());
    }
    m_pos = static_cast<int>(m_steps.size());
}

bool PageModel::Insert() {
    if (static_cast<int>(m_layers.size()) >= m_capacity) {
        return false;
    }
    m_layers.push_back(ModelLayer{Blank(), m_newLabel, true});
    ModelStep step;
    step.kind = UndoKind::InsertLayerStep;
    step.index = static_cast<int>(m_layers.size()) - 1;
    Push(std::move(step));
    return true;
}

bool PageModel::DeleteActive() {
    if (m_layers.size() <= 1) {
        return false;
    }
    ModelStep step;
    step.kind = UndoKind::DeleteLayerStep;
    step.index = m_active;
    // Copied before the erase, together with the page size, because the page may have grown by the
    // time undo puts the picture back.
    step.deleted = m_layers[m_active];
    step.width = m_width;
    step.height = m_height;
    Erase(m_active);
    SelectWithin(step.index);
    Push(std::move(step));
    return true;
}

bool PageModel::MoveDown(int index) {
    if (index < 0 || index >= static_cast<int>(m_layers.size()) - 1) {
        return false;
    }
    std::swap(m_layers[index], m_layers[index + 1]);
    m_active = index + 1;
    ModelStep step;
    step.kind = UndoKind::MoveDownStep;
    // Holds the row where the layer landed, not where it came from: MoveDown(0) stores 1. Unapply
    // and Reapply count on this.
    step.index = index + 1;
    Push(std::move(step));
    return true;
}

bool PageModel::MoveUp(int index) {
    if (index <= 0 || index >= static_cast<int>(m_layers.size())) {
        return false;
    }
    std::swap(m_layers[index], m_layers[index - 1]);
    m_active = index - 1;
    ModelStep step;
    step.kind = UndoKind::MoveUpStep;
    step.index = index - 1;
    Push(std::move(step));
    return true;
}

// An unrecorded stroke changes the picture and leaves the steps alone, those to redo included.
void PageModel::Paint(PixelWords after, bool recorded) {
    ModelLayer& layer = m_layers[m_active];
    if (recorded) {
        ModelStep step;
        step.kind = UndoKind::PaintStep;
        step.index = m_active;
        step.before = layer.picture;
        step.after = after;
        step.width = m_width;
        step.height = m_height;
        Push(std::move(step));
    }
    layer.picture = std::move(after);
}

// No page size is stored, because Grow widens pictures and leaves labels as they are.
void PageModel::WriteLabel(PixelWords after) {
    ModelLayer& layer = m_layers[m_active];
    ModelStep step;
    step.kind = UndoKind::LabelStep;
    step.index = m_active;
    step.before = layer.label;
    step.after = after;
    layer.label = std::move(after);
    Push(std::move(step));
}

void PageModel::Grow(int dw, int dh) {
    // Kept because Widened needs the old row length for reading and the new members for writing.
    // Growth adds no step, and neither amount may be negative.
    const int oldWidth = m_width;
    const int oldHeight = m_height;
    m_width += dw;
    m_height += dh;
    for (ModelLayer& layer : m_layers) {
        layer.picture = Widened(layer.picture, oldWidth, oldHeight);
    }
}

// A paint step changes only the pixels its stroke changed; the rest of whatever area the page
// kept is the same before and after.
void PageModel::PutChanged(const ModelStep& step, const PixelWords& pixels) {
    PixelWords& picture = m_layers[step.index].picture;
    for (int y = 0; y < step.height; ++y) {
        for (int x = 0; x < step.width; ++x) {
            // The step's arrays have the row length of the page at the time of the stroke, while
            // the picture has today's. After growing from width 2 to 3, pixel (1, 1) is read at 3
            // and written at 4. Pixels the stroke left alone keep what was painted since.
            const std::size_t from = static_cast<std::size_t>(y) * step.width + x;
            if (step.before[from] != step.after[from]) {
                picture[static_cast<std::size_t>(y) * m_width + x] = pixels[from];
            }
        }
    }
}

// Works on a copy, so the step keeps its layer for a later undo after a redo.
void PageModel::Restore(const ModelStep& step) {
    ModelLayer layer = step.deleted;
    layer.picture = Widened(layer.picture, step.width, step.height);
    m_layers.insert(m_layers.begin() + step.index, std::move(layer));
    m_active = step.index;
}

void PageModel::Unapply(const ModelStep& step) {
    switch (step.kind) {
        case UndoKind::InsertLayerStep:
            Erase(step.index);
            SelectWithin(step.index);
            break;
        case UndoKind::DeleteLayerStep:
            Restore(step);
            break;
        case UndoKind::PaintStep:
            PutChanged(step, step.before);
            break;
        case UndoKind::MoveDownStep:
            // MoveDown(0) stored 1, so this swaps rows 1 and 0 and selects 0, the row the layer
            // came from.
            std::swap(m_layers[step.index], m_layers[step.index - 1]);
            m_active = step.index - 1;
            break;
        case UndoKind::MoveUpStep:
            std::swap(m_layers[step.index], m_layers[step.index + 1]);
            m_active = step.index + 1;
            break;
        case UndoKind::LabelStep:
            m_layers[step.index].label = step.before;
            break;
    }
}

void PageModel::Reapply(const ModelStep& step) {
    switch (step.kind) {
        case UndoKind::InsertLayerStep:
            // Appending is enough: undoing in turn has brought back the layer count from before
            // the insert. The blank takes the present page size, and the active row is not
            // changed.
            m_layers.push_back(ModelLayer{Blank(), m_newLabel, true});
            break;
        case UndoKind::DeleteLayerStep:
            Erase(step.index);
            SelectWithin(step.index);
            break;
        case UndoKind::PaintStep:
            PutChanged(step, step.after);
            break;
        case UndoKind::MoveDownStep:
            std::swap(m_layers[step.index - 1], m_layers[step.index]);
            m_active = step.index;
            break;
        case UndoKind::MoveUpStep:
            std::swap(m_layers[step.index + 1], m_layers[step.index]);
            m_active = step.index;
            break;
        case UndoKind::LabelStep:
            m_layers[step.index].label = step.after;
            break;
    }
}

bool PageModel::Undo() {
    if (m_pos == 0) {
        return false;
    }
    // Lowered first, because m_pos is one past the last applied step. The step stays in the list
    // for Redo until a Push discards it.
    --m_pos;
    Unapply(m_steps[static_cast<std::size_t>(m_pos)]);
    return true;
}

bool PageModel::Redo() {
    if (m_pos == static_cast<int>(m_steps.size())) {
        return false;
    }
    // Here m_pos already names the next step to redo, so it is raised after use.
    Reapply(m_steps[static_cast<std::size_t>(m_pos)]);
    ++m_pos;
    return true;
}

}  // namespace tv
