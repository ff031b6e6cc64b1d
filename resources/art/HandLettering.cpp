/*
 * Turns text into pen strokes from a built-in table of letter shapes, so no font is needed.
 * Strokes looks up each character, reads its shape into a path, shifts and tilts it a little, and
 * sets it after the letter before; the finished line is then scaled and slanted in one step. Write
 * paints that path with a round pen. Width adds up the same table widths and gaps without building
 * a path, so the two must keep the same rules for spacing and for unknown characters, or centred
 * text drifts.
 */
#include "resources/art/HandLettering.h"

#include <QColor>
#include <QPainter>
#include <QPen>
#include <QRectF>
#include <QTransform>

#include <cstdint>
#include <cstdlib>

namespace tv {

namespace {

// One letter: its strokes as a small path language on the 10-unit grid (y grows downwards, the
// baseline is y = 0, capitals reach y = -10), and how wide its ink is.
//   M x y                      start a stroke
//   L x y                      straight on to the point
//   Q cx cy x y                quadratic curve
//   C c1x c1y c2x c2y x y      cubic curve
//   O cx cy rx ry              a closed oval
//   R cx cy rx ry start sweep  an arc of an oval, angles in degrees anticlockwise from 3 o'clock
struct Glyph {
    char character;
    // Used for spacing only; nothing clips the strokes to it. The tail of 'a', for example, ends
    // at x = 6.6 although the width is 6.4.
    double width;
    const char* strokes;
};

constexpr Glyph kGlyphs[] = {
    {' ', 2.6, ""},
    {'+', 5.2, "M 0 -4 L 5.2 -4 M 2.6 -6.6 L 2.6 -1.4"},
    {'-', 4.0, "M 0.2 -4 L 3.8 -4"},
    {':', 0.8, "M 0.4 -6.3 L 0.45 -6.1 M 0.4 -0.5 L 0.45 -0.3"},
    {'.', 0.8, "M 0.4 -0.5 L 0.45 -0.3"},
    {',', 1.0, "M 0.9 -0.6 L 0.1 1.7"},
    {'/', 4.4, "M 0 1.2 L 4.4 -10.6"},
    {'0', 5.8, "O 2.9 -5 2.9 5"},
    {'1', 3.0, "M 0.4 -7.8 L 2.8 -10 L 2.8 0"},
    {'2', 5.8, "M 0.4 -7.9 Q 0.9 -10 3 -10 Q 5.6 -10 5.6 -7.5 Q 5.6 -5.4 0.2 0 L 5.8 0"},
    {'3', 5.8,
     "M 0.4 -9 Q 1.4 -10 3 -10 Q 5.4 -10 5.4 -7.7 Q 5.4 -5.4 2.4 -5.4 Q 5.8 -5.4 5.8 -2.6 "
     "Q 5.8 0 2.8 0 Q 1 0 0 -1.2"},
    {'4', 6.0, "M 4.4 0 L 4.4 -10 L 0 -3 L 6 -3"},
    {'5', 5.8,
     "M 5.4 -10 L 1 -10 L 0.5 -5.6 Q 1.6 -6.4 3 -6.4 Q 5.8 -6.4 5.8 -3.2 Q 5.8 0 2.8 0 "
     "Q 1 0 0 -1.2"},
    {'6', 5.8,
     "M 5.2 -9.4 Q 4.3 -10 3.1 -10 Q 0 -10 0 -4.4 Q 0 0 3 0 Q 5.8 0 5.8 -3.1 Q 5.8 -6.1 3 -6.1 "
     "Q 0.8 -6.1 0 -4"},
    {'7', 5.8, "M 0 -10 L 5.8 -10 L 2 0"},
    {'8', 5.8, "O 2.9 -7.6 2.5 2.4 O 2.9 -2.6 2.9 2.6"},
    {'9', 5.8,
     "M 5.8 -6 Q 5 -3.9 2.8 -3.9 Q 0 -3.9 0 -6.9 Q 0 -10 2.9 -10 Q 5.8 -10 5.8 -5.6 Q 5.8 0 2.6 0 "
     "Q 1.4 0 0.6 -0.6"},
    {'A', 7.2, "M 0 0 L 3.6 -10 L 7.2 0 M 1.4 -3.7 L 5.8 -3.7"},
    {'B', 6.2,
     "M 0 0 L 0 -10 L 3.2 -10 Q 5.6 -10 5.6 -7.6 Q 5.6 -5.3 3.2 -5.3 L 0 -5.3 M 3.2 -5.3 "
     "Q 6.2 -5.3 6.2 -2.6 Q 6.2 0 3.2 0 L 0 0"},
    {'C', 7.3, "R 4.2 -5 4.2 5 42 276"},
    {'D', 6.8, "M 0 0 L 0 -10 L 2.6 -10 Q 6.8 -10 6.8 -5 Q 6.8 0 2.6 0 L 0 0"},
    {'E', 5.8, "M 5.6 -10 L 0 -10 L 0 0 L 5.8 0 M 0 -5.2 L 4.6 -5.2"},
    {'F', 5.6, "M 5.6 -10 L 0 -10 L 0 0 M 0 -5.2 L 4.6 -5.2"},
    {'G', 7.6, "R 4.4 -5 4.4 5 45 270 L 7.5 -4.4 L 4.8 -4.4"},
    {'H', 6.2, "M 0 -10 L 0 0 M 6.2 -10 L 6.2 0 M 0 -5.2 L 6.2 -5.2"},
    {'I', 1.0, "M 0.5 -10 L 0.5 0"},
    {'J', 4.6, "M 4.6 -10 L 4.6 -3.2 Q 4.6 0 2.2 0 Q 0.2 0 0 -2"},
    {'K', 6.3, "M 0 -10 L 0 0 M 6 -10 L 0.3 -4.2 M 2.2 -6 L 6.3 0"},
    {'L', 5.4, "M 0 -10 L 0 0 L 5.4 0"},
    {'M', 8.6, "M 0 0 L 0.6 -10 L 4.3 -2.5 L 8 -10 L 8.6 0"},
    {'N', 6.4, "M 0 0 L 0 -10 L 6.4 0 L 6.4 -10"},
    {'O', 9.0, "O 4.5 -5 4.5 5"},
    {'P', 6.0, "M 0 0 L 0 -10 L 3.2 -10 Q 6 -10 6 -7.3 Q 6 -4.6 3.2 -4.6 L 0 -4.6"},
    {'Q', 8.8, "O 4.5 -5 4.5 5 M 5.2 -2.6 L 8.8 0.9"},
    {'R', 6.4,
     "M 0 0 L 0 -10 L 3.2 -10 Q 6 -10 6 -7.3 Q 6 -4.6 3.2 -4.6 L 0 -4.6 M 3 -4.6 L 6.4 0"},
    {'S', 6.3,
     "M 6 -8.6 C 5 -10.4 0.6 -10.5 0.6 -7.6 C 0.6 -4.9 6.3 -5.6 6.3 -2.6 C 6.3 0.5 1.2 0.6 0 -1.3"},
    {'T', 7.0, "M 0 -10 L 7 -10 M 3.5 -10 L 3.5 0"},
    {'U', 6.4, "M 0 -10 L 0 -3.4 Q 0 0 3.2 0 Q 6.4 0 6.4 -3.4 L 6.4 -10"},
    {'V', 7.2, "M 0 -10 L 3.6 0 L 7.2 -10"},
    {'W', 10.4, "M 0 -10 L 2.5 0 L 5.2 -7.4 L 7.9 0 L 10.4 -10"},
    {'X', 6.4, "M 0 -10 L 6.4 0 M 6.4 -10 L 0 0"},
    {'Y', 6.8, "M 0 -10 L 3.4 -5 L 6.8 -10 M 3.4 -5 L 3.4 0"},
    {'Z', 6.6, "M 0.4 -10 L 6.4 -10 L 0 0 L 6.6 0"},
    {'a', 6.4, "O 2.9 -3.5 2.9 3.5 M 5.8 -7 L 5.8 -0.9 Q 5.9 0 6.6 -0.2"},
    {'b', 6.0, "M 0 -10.5 L 0 0 O 3 -3.5 3 3.5"},
    {'c', 6.0, "R 3.1 -3.5 3.1 3.5 40 280"},
    {'d', 5.8, "O 2.9 -3.5 2.9 3.5 M 5.8 -10.5 L 5.8 0"},
    {'e', 6.2, "M 0.1 -3.6 L 6.2 -3.6 R 3.1 -3.5 3.1 3.5 0 310"},
    {'f', 4.4, "M 4.4 -9.8 Q 3.6 -10.6 2.7 -10.4 Q 1.6 -10.1 1.6 -8.6 L 1.6 0 M 0 -7 L 4 -7"},
    {'g', 5.8, "O 2.9 -3.5 2.9 3.5 M 5.8 -7 L 5.8 1.2 Q 5.8 3.8 3 3.8 Q 1.3 3.8 0.5 2.8"},
    {'h', 5.4, "M 0 -10.5 L 0 0 M 0 -4.6 Q 0.6 -7 2.9 -7 Q 5.4 -7 5.4 -4.6 L 5.4 0"},
    {'i', 0.8, "M 0.4 -7 L 0.4 0 M 0.4 -9.7 L 0.45 -9.5"},
    {'j', 2.0, "M 1.6 -7 L 1.6 1.6 Q 1.6 3.8 -0.3 3.6 M 1.6 -9.7 L 1.65 -9.5"},
    {'k', 5.2, "M 0 -10.5 L 0 0 M 4.9 -7 L 0.3 -2.9 M 1.9 -4.3 L 5.2 0"},
    {'l', 1.8, "M 0.5 -10.5 L 0.5 -1.4 Q 0.5 0 1.8 -0.1"},
    {'m', 8.4,
     "M 0 -7 L 0 0 M 0 -4.9 Q 0.4 -7 2.3 -7 Q 4.2 -7 4.2 -4.9 L 4.2 0 M 4.2 -4.9 Q 4.6 -7 6.5 -7 "
     "Q 8.4 -7 8.4 -4.9 L 8.4 0"},
    {'n', 5.4, "M 0 -7 L 0 0 M 0 -4.6 Q 0.6 -7 2.9 -7 Q 5.4 -7 5.4 -4.6 L 5.4 0"},
    {'o', 6.2, "O 3.1 -3.5 3.1 3.5"},
    {'p', 6.0, "M 0 -7 L 0 3.6 O 3 -3.5 3 3.5"},
    {'q', 5.8, "O 2.9 -3.5 2.9 3.5 M 5.8 -7 L 5.8 3.6"},
    {'r', 3.8, "M 0 -7 L 0 0 M 0 -4.3 Q 0.9 -7 3.8 -6.8"},
    {'s', 4.9,
     "M 4.7 -6.1 C 3.9 -7.3 0.5 -7.4 0.5 -5.3 C 0.5 -3.4 4.9 -3.9 4.9 -1.7 C 4.9 0.4 1.1 0.4 "
     "0.1 -0.9"},
    {'t', 3.8, "M 1.7 -9.3 L 1.7 -1.4 Q 1.7 0 3.3 -0.1 M 0 -7 L 3.8 -7"},
    {'u', 5.4, "M 0 -7 L 0 -2.4 Q 0 0 2.6 0 Q 5.2 0 5.4 -2.4 M 5.4 -7 L 5.4 0"},
    {'v', 5.6, "M 0 -7 L 2.8 0 L 5.6 -7"},
    {'w', 8.2, "M 0 -7 L 2 0 L 4.1 -5.6 L 6.2 0 L 8.2 -7"},
    {'x', 5.2, "M 0.2 -7 L 5.2 0 M 5.2 -7 L 0 0"},
    {'y', 5.6, "M 0 -7 L 2.8 -0.2 M 5.6 -7 L 2.2 1.6 Q 1.4 3.7 -0.3 3.5"},
    {'z', 5.4, "M 0.4 -7 L 5.2 -7 L 0 0 L 5.4 0"},
};

// The space between the ink of two letters, in grid units.
constexpr double kLetterGap = 1.8;
// The forward lean of the hand: x moves right by this much per unit of height.
constexpr double kSlant = 0.17;
// The pen is this share of the capital height wide.
constexpr double kPenShare = 0.14;

// A linear search that is case-sensitive. It returns null for a character without an entry, and
// both Strokes and Width skip such a character without leaving a gap.
const Glyph* FindGlyph(char character) {
    for (const Glyph& glyph : kGlyphs) {
        if (glyph.character == character) {
            return &glyph;
        }
    }
    return nullptr;
}

// Reads the numbers of one command from the stroke text.
class StrokeReader {
public:
    explicit StrokeReader(const char* text) : m_cursor(text) {}

    // The next command letter, or 0 at the end.
    char NextCommand() {
        while (*m_cursor == ' ') {
            ++m_cursor;
        }
        // The cursor never steps past the terminator, so asking again at the end gives 0 again.
        return *m_cursor == '\0' ? '\0' : *m_cursor++;
    }
    double Number() {
        char* end = nullptr;
        // strtod skips the spaces before a number and stops right behind it. If there is no number
        // it returns 0 and the cursor stays put, so the next NextCommand sees the unexpected
        // character.
        const double value = std::strtod(m_cursor, &end);
        m_cursor = end;
        return value;
    }
    QPointF Point() {
        // x is read into a variable first because C++ does not fix the order in which arguments
        // are evaluated; two Number calls in one argument list could swap x and y.
        const double x = Number();
        return QPointF(x, Number());
    }

private:
    const char* m_cursor;
};

// Runs the commands of one glyph in order. The result is in grid units with the letter's own left
// end of the baseline at (0, 0); placing and scaling are left to Strokes.
QPainterPath GlyphPath(const Glyph& glyph) {
    QPainterPath path;
    StrokeReader reader(glyph.strokes);
    for (char command = reader.NextCommand(); command != '\0'; command = reader.NextCommand()) {
        switch (command) {
            case 'M':
                path.moveTo(reader.Point());
                break;
            case 'L':
                path.lineTo(reader.Point());
                break;
            case 'Q': {
                // Read before the call for the same reason as x in Point: the control point comes
                // first in the text.
                const QPointF control = reader.Point();
                path.quadTo(control, reader.Point());
                break;
            }
            case 'C': {
                const QPointF first = reader.Point();
                const QPointF second = reader.Point();
                path.cubicTo(first, second, reader.Point());
                break;
            }
            case 'O': {
                const QPointF centre = reader.Point();
                const QPointF radii = reader.Point();
                // The oval is a closed figure of its own, so in the table it is followed only by
                // M, another O or the end.
                path.addEllipse(centre, radii.x(), radii.y());
                break;
            }
            case 'R': {
                const QPointF centre = reader.Point();
                const QPointF radii = reader.Point();
                const double start = reader.Number();
                const double sweep = reader.Number();
                const QRectF box(centre - radii, centre + radii);
                // arcTo draws a line from the current point to the start of the arc. An arc that
                // opens a letter, as in 'C', must therefore move there first, or a stray line
                // would come from (0, 0). In 'e' the line is wanted: the bar ends at (6.2, -3.6)
                // and the arc starts at (6.2, -3.5), so the two join into one stroke.
                if (path.elementCount() == 0) {
                    path.arcMoveTo(box, start);
                }
                path.arcTo(box, start, sweep);
                break;
            }
            default:
                // An unknown command ends the letter, keeping the strokes read so far, since the
                // count of numbers to skip is not known.
                return path;
        }
    }
    return path;
}

// A small, repeatable wobble per letter so that the hand does not look machine-set: the same
// text always gets the same wobble.
class Wobble {
public:
    explicit Wobble(std::uint32_t seed) : m_state(seed * 2654435761u + 12345u) {}

    // A value in -1 .. 1.
    double Next() {
        // The unsigned arithmetic wraps modulo 2^32 by design.
        m_state = m_state * 1664525u + 1013904223u;
        // The low 8 bits are dropped because they repeat soonest in this kind of generator. The
        // other 24 bits give 0 to 2^24 - 1, which divided by 2^23 and less 1 lies from -1 up to
        // just below 1.
        return static_cast<double>(m_state >> 8) / static_cast<double>(1u << 23) - 1.0;
    }

private:
    std::uint32_t m_state;
};

std::uint32_t TextSeed(std::string_view text) {
    std::uint32_t seed = 2166136261u;
    for (const char character : text) {
        // The cast keeps the seed equal on machines where char is signed and where it is not. Each
        // character is mixed into the result of those before it, so the order of the letters
        // counts too.
        seed = (seed ^ static_cast<unsigned char>(character)) * 16777619u;
    }
    return seed;
}

}  // namespace

// Unknown characters take no room and use up no wobble, but they do count in the seed, so they can
// change the wobble of the letters around them.
QPainterPath HandLettering::Strokes(std::string_view text, double capHeight) {
    QPainterPath strokes;
    Wobble wobble(TextSeed(text));
    double x = 0.0;
    for (const char character : text) {
        const Glyph* glyph = FindGlyph(character);
        if (glyph == nullptr) {
            continue;
        }
        QTransform place;
        place.translate(x, 0.25 * wobble.Next());
        // The rotation applies to the letter before the shift, so each letter tilts by at most 1.5
        // degrees about its own baseline start and not about the start of the text.
        place.rotate(1.5 * wobble.Next());
        strokes.addPath(place.map(GlyphPath(*glyph)));
        x += glyph->width + kLetterGap;
    }
    const double scale = capHeight / 10.0;
    // Heights are negative, so the minus sign makes tall parts move right. With capHeight 16 the
    // scale is 1.6, and the top of a capital at y = -10 lands at y = -16, moved 2.72 to the right;
    // points on the baseline do not lean.
    const QTransform lean(scale, 0.0, -kSlant * scale, scale, 0.0, 0.0);
    return lean.map(strokes);
}

double HandLettering::Width(std::string_view text, double capHeight) {
    double width = 0.0;
    for (const char character : text) {
        if (const Glyph* glyph = FindGlyph(character)) {
            width += glyph->width + kLetterGap;
        }
    }
    // The loop adds a gap after every letter, and the last one is taken off here. "ON" at height 9
    // gives 9.0 + 1.8 + 6.4 + 1.8 - 1.8 = 17.2 units, or 15.48. Text with no known character gives
    // 0 instead of a negative width. The lean and the thickness of the pen are not included.
    return width > 0.0 ? (width - kLetterGap) * capHeight / 10.0 : 0.0;
}

void HandLettering::Write(QPainter& painter, QPointF origin, std::string_view text,
                          double capHeight, const QColor& ink) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // drawPath also fills with the current brush, so a brush left set by the caller would fill the
    // ovals of letters such as 'o'.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(ink, kPenShare * capHeight, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(Strokes(text, capHeight).translated(origin));
    painter.restore();
}

}  // namespace tv
