/*
 * Paints playing-card faces, backs and card overlays, scaled or anchored to the canvas the caller
 * supplies. paintCard reads the kind from the recipe and, for a face, uses suit and value to
 * choose between the suit, joker and wild painters. Suit and wild faces start from the same blank
 * card and put their index in a narrow left strip, then a smaller turned copy bottom right, with
 * the main picture in the space to the right of the strip. isCardKind has to be asked first,
 * because paintCard treats a kind it does not recognise as a flip card.
 */
#include "cards.h"

#include <cmath>

#include "paint.h"

namespace assetgen {

namespace {

using namespace shape;

// Indexed by suit number 0 to 3; suitFace colours 1 and 3 red, so the order here and that test
// must stay in step.
constexpr const char* kSuitGlyph[] = {"♠", "♥", "♣", "♦"};

// Left strip width that must identify a card on its own (hands overlap by this step).
constexpr int kStrip = 46;

// The edge colour fills the whole card first; the inner shape, inset by 1.5 pixels, leaves it
// showing as a border.
void blankFace(Canvas& c, Rgba top, Rgba bottom, Rgba edge) {
    float w = c.width(), h = c.height();
    c.fill(roundRect(0, 0, w, h, 9), edge);
    c.fill(roundRect(1.5f, 1.5f, w - 3, h - 3, 8), paint::vertical(0, top, h, bottom));
}

// The corner index: rank over a small suit (or any second mark), centred in the strip.
Canvas cornerIndex(TextRenderer& tr, const std::string& rank, const std::string& mark, TextStyle rs,
                   TextStyle ms) {
    // The rank is shrunk until it is at most 38 pixels wide, inside an image of 42. Only the rank
    // is fitted, so the caller's mark size must suit the strip by itself.
    rs.size = tr.fitSize(rank, rs.size, kStrip - 8, 60);
    Canvas r = tr.render(rank, rs), m = tr.render(mark, ms);
    int gap = 2;
    Canvas out(kStrip - 4, r.height() + gap + m.height());
    out.drawCentred(r, out.width() / 2.0f, r.height() / 2.0f);
    out.drawCentred(m, out.width() / 2.0f, r.height() + gap + m.height() / 2.0f);
    return out;
}

// The turned copy in the bottom-right corner is smaller: only the top-left one has to read
// in the strip, and a full-size copy would run into the centre picture.
Canvas turnedIndex(TextRenderer& tr, const std::string& rank, const std::string& mark, TextStyle rs,
                   TextStyle ms) {
    // Integer arithmetic rounds down: 38 becomes 28 and 36 becomes 27. The rank is then fitted
    // again from the smaller size.
    rs.size = rs.size * 3 / 4;
    ms.size = ms.size * 3 / 4;
    return cornerIndex(tr, rank, mark, rs, ms);
}

void suitFace(Canvas& c, TextRenderer& tr, int suit, int value) {
    float w = c.width(), h = c.height();
    blankFace(c, {255, 255, 255, 255}, {242, 240, 234, 255}, {150, 150, 150, 255});
    bool red = suit == 1 || suit == 3;
    TextStyle rank = textStyle(red ? "cardred" : "cardblack", 38);
    TextStyle small = textStyle(red ? "cardred" : "cardblack", 36);
    small.bold = false;
    Canvas idx = cornerIndex(tr, rankText(value), kSuitGlyph[suit], rank, small);
    c.draw(idx, 2, 6);
    const Canvas turned = turnedIndex(tr, rankText(value), kSuitGlyph[suit], rank, small);
    // Kept because the court panel below ends 4 pixels above this line, so it follows the height
    // of the turned index.
    const int turnedTop = int(h) - 6 - turned.height();
    c.draw(turned, int(w) - 2 - turned.width(), turnedTop, 1.0f, true);
    // Court cards: a big letter in a soft panel; number cards: one large suit. Both sit above
    // the turned index in the bottom-right corner.
    float cx = (kStrip + w - 4) / 2.0f, cy = h * 0.44f;
    // Values 11 to 13 are J, Q and K. The ace is 14 and takes the other branch, with a larger suit
    // than the number cards; 15 is the 2.
    if (value >= 11 && value <= 13) {
        const float top = 12, bottom = turnedTop - 4.0f;
        c.fill(roundRect(kStrip + 2, top, w - kStrip - 8, bottom - top, 8),
               red ? Rgba{255, 228, 228, 255} : Rgba{228, 232, 244, 255});
        TextStyle big = textStyle(red ? "cardred" : "cardblack", 48);
        // The letter and the suit sit at fixed shares of the panel height, so they move with it
        // when the turned index changes size.
        c.drawCentred(tr.render(rankText(value), big), cx, top + (bottom - top) * 0.34f);
        TextStyle mid = textStyle(red ? "cardred" : "cardblack", 36);
        mid.bold = false;
        c.drawCentred(tr.render(kSuitGlyph[suit], mid), cx, top + (bottom - top) * 0.76f);
    } else {
        TextStyle big = textStyle(red ? "cardred" : "cardblack", value == 14 ? 90 : 76);
        big.bold = false;
        c.drawCentred(tr.render(kSuitGlyph[suit], big), cx, cy);
    }
}

// There is no turned index here. The strip holds everything at fixed heights: the characters at 24
// and 60, then five letters every 15 pixels from 88 to 148, so the card must be taller than that.
void jokerFace(Canvas& c, TextRenderer& tr, bool big) {
    float w = c.width(), h = c.height();
    blankFace(c, {255, 255, 255, 255}, {242, 240, 234, 255}, {150, 150, 150, 255});
    std::string col = big ? "cardred" : "cardblack";
    TextStyle st = textStyle(col, 30);
    // Stacked 大/小 over 王 in the strip.
    Canvas a = tr.render(big ? "大" : "小", st), b = tr.render("王", st);
    c.drawCentred(a, kStrip / 2.0f, 24);
    c.drawCentred(b, kStrip / 2.0f, 60);
    TextStyle lat = textStyle(col, 13);
    const char* letters = "JOKER";
    for (int i = 0; i < 5; ++i)
        c.drawCentred(tr.render(std::string(1, letters[i]), lat), kStrip / 2.0f, 88 + i * 15.0f);
    // A crown in the middle.
    float cx = (kStrip + w - 6) / 2.0f, cy = h / 2.0f + 6;
    Rgba main = big ? Rgba{214, 30, 30, 255} : Rgba{50, 50, 60, 255};
    Rgba jewel = big ? Rgba{255, 200, 40, 255} : Rgba{170, 170, 180, 255};
    // The outline runs from the bottom left over three points to the bottom right; its base at cy
    // + 22 is where the band below begins.
    c.fill(polygon({{cx - 30, cy + 22},
                    {cx - 34, cy - 20},
                    {cx - 16, cy},
                    {cx, cy - 30},
                    {cx + 16, cy},
                    {cx + 34, cy - 20},
                    {cx + 30, cy + 22}}),
           main);
    c.fill(roundRect(cx - 32, cy + 22, 64, 10, 3), main);
    // Each jewel is centred 2 pixels above its crown point: the middle point is at -30 and the
    // outer ones at -20.
    for (float dx : {-34.0f, 0.0f, 34.0f})
        c.fill(circle(cx + dx, cy + (dx == 0 ? -32 : -22), 5), jewel);
    c.fill(circle(cx, cy + 10, 6), jewel);
    TextStyle word = textStyle(col, 22);
    c.drawCentred(tr.render(big ? "大王" : "小王", word), cx, cy + 52);
}

void wildFace(Canvas& c, TextRenderer& tr, int value) {
    float w = c.width(), h = c.height();
    blankFace(c, {255, 236, 150, 255}, {240, 176, 30, 255}, {150, 90, 10, 255});
    // The ring lies inside its rectangle, so this line covers 5 to 6.5 pixels from the card edge.
    c.fill(ring(roundRect(5, 5, w - 10, h - 10, 6), 1.5f), {255, 250, 220, 200});
    TextStyle rank = textStyle("#7a2a00", 40);
    TextStyle mark = textStyle("#c0200f", 24);
    Canvas idx = cornerIndex(tr, rankText(value), "癞", rank, mark);
    c.draw(idx, 2, 6);
    const Canvas turned = turnedIndex(tr, rankText(value), "癞", rank, mark);
    c.draw(turned, int(w) - 2 - turned.width(), int(h) - 6 - turned.height(), 1.0f, true);
    float cx = (kStrip + w - 8) / 2.0f, cy = h / 2.0f;
    c.fill(circle(cx, cy, 32), {180, 30, 16, 255});
    // Radii 26 to 28, within the red disc of radius 32, which must be painted first.
    c.fill(ring(circle(cx, cy, 28), 2), {255, 220, 120, 255});
    TextStyle big = textStyle("#fff2c0", 38);
    c.drawCentred(tr.render("癞", big), cx, cy);
}

// Sizes derive from the canvas with small minimums, so one routine serves large and small backs.
// At width 100 the blue field starts 5 pixels in and is 90 wide, leaving a white rim.
void cardBack(Canvas& c, TextRenderer& tr) {
    float w = c.width(), h = c.height();
    float rad = std::max(3.0f, std::min(w, h) * 0.07f);
    c.fill(roundRect(0, 0, w, h, rad), {255, 255, 255, 255});
    c.fill(roundRect(w * 0.04f + 1, w * 0.04f + 1, w * 0.92f - 2, h - w * 0.08f - 2, rad * 0.7f),
           paint::vertical(0, {60, 110, 200, 255}, h, {22, 56, 140, 255}));
    // Diamond lattice.
    float step = std::max(6.0f, w / 8);
    // Cuts the diamonds at the field's edge. The loops run past the card by up to a step, so the
    // right and bottom edges get partial diamonds too.
    Sdf inner = roundRect(w * 0.08f, w * 0.08f, w * 0.84f, h - w * 0.16f, rad * 0.5f);
    for (float x = 0; x < w + step; x += step)
        for (float y = 0; y < h + step; y += step)
            c.fill(intersect(inner, polygon({{x, y - step * 0.4f},
                                             {x + step * 0.4f, y},
                                             {x, y + step * 0.4f},
                                             {x - step * 0.4f, y}})),
                   {255, 255, 255, 28});
    if (w >= 60) {
        float r = w * 0.22f;
        c.fill(circle(w / 2, h / 2, r + 3), {255, 210, 80, 255});
        c.fill(circle(w / 2, h / 2, r), {170, 30, 30, 255});
        TextStyle st = textStyle("gold", int(r * 1.1f));
        c.drawCentred(tr.render("斗", st), w / 2, h / 2);
    }
    // A small back carries the seat's card count in its centre: no emblem there.
}

}  // namespace

// An empty result marks a value outside 3 to 15, and paintCard uses that as its validity test. The
// list is offset by 3: value 3 is entry 0 and value 11 is entry 8, "J".
std::string rankText(int value) {
    static const char* kRanks[] = {"3",  "4", "5", "6", "7", "8", "9",
                                   "10", "J", "Q", "K", "A", "2"};
    return value >= 3 && value <= 15 ? kRanks[value - 3] : "";
}

// Keep this list equal to the kinds paintCard handles.
bool isCardKind(const std::string& k) {
    return k == "card" || k == "cardback" || k == "landlordmark" || k == "cardshade" ||
           k == "flipcard";
}

// Only a bad suit and value pair fails, and it does so before anything is drawn; the other kinds
// return true.
bool paintCard(const Recipe& r, TextRenderer& tr, Canvas& c, std::string& error) {
    const std::string kind = r.word(1);
    float w = c.width(), h = c.height();
    if (kind == "card") {
        // The defaults match no card, so a recipe that leaves out suit or value ends in the error
        // below.
        int suit = int(r.num("suit", -1)), value = int(r.num("value", 0));
        if (suit >= 0 && suit <= 3 && !rankText(value).empty())
            suitFace(c, tr, suit, value);
        else if (suit == 4 && (value == 16 || value == 17))
            jokerFace(c, tr, value == 17);
        else if (suit == 5 && !rankText(value).empty())
            wildFace(c, tr, value);
        else {
            error = r.where() + ": no card for suit " + std::to_string(suit) + " value " +
                    std::to_string(value);
            return false;
        }
    } else if (kind == "cardback") {
        cardBack(c, tr);
    } else if (kind == "landlordmark") {
        // Card-sized and transparent; a small badge in the top-right corner.
        Sdf badge = roundRect(w - 50, 4, 46, 26, 8);
        // The grown copy goes down first and shows as a dark rim 1.5 pixels wide.
        c.fill(offset(badge, 1.5f), {120, 40, 0, 255});
        c.fill(badge, paint::vertical(4, {255, 190, 60, 255}, 30, {230, 110, 10, 255}));
        TextStyle st = textStyle("white", 17);
        st.outline = {130, 50, 0, 255};
        c.drawCentred(tr.render("地主", st), w - 27, 17);
    } else if (kind == "cardshade") {
        // Partly transparent, with the same corner radius of 9 as blankFace, so it can cover a
        // face without showing at the corners.
        c.fill(roundRect(0, 0, w, h, 9), {40, 40, 60, 110});
    } else {  // flipcard
        // Without a side the back is painted. Any value other than "back" or "touched" gives the
        // plain front.
        std::string side = r.get("side", "back");
        if (side == "back") {
            cardBack(c, tr);
            TextStyle st = textStyle("gold", int(h * 0.2f));
            // Placed low, at 82 percent of the height, because cardBack puts its emblem in the
            // centre on cards at least 60 wide.
            c.drawCentred(tr.render("?", st), w / 2, h * 0.82f);
        } else {
            bool touched = side == "touched";
            c.fill(roundRect(0, 0, w, h, 10),
                   touched ? Rgba{255, 150, 20, 255} : Rgba{170, 120, 50, 255});
            c.fill(roundRect(3, 3, w - 6, h - 6, 8),
                   paint::vertical(0, {255, 250, 230, 255}, h,
                                   touched ? Rgba{255, 220, 140, 255} : Rgba{240, 222, 180, 255}));
        }
    }
    return true;
}

}  // namespace assetgen
