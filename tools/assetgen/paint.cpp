/*
 * Paints a frame from its recipe by stacking filled shapes, back to front, on one canvas.
 * paintFrame looks the recipe's kind up in a table of painters, then lays the optional extras over
 * the shape: emblem, heading, gear, columns, icon, text and lines. Pressing and fading come last,
 * so they act on the finished picture. The painters derive nearly all positions from the canvas
 * size, which lets one kind serve many sizes, and the order of their fills decides what covers
 * what. Captions go through textStyle for their look and mostly through centreText for their fit.
 */
#include "paint.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace assetgen {

namespace {

constexpr float kPi = 3.14159265f;

using namespace shape;

// top and bottom are the ends of the body's gradient. text is not the colour of the letters:
// paintFrame uses it as the outline of white button captions.
struct ButtonColours {
    Rgba top, bottom, border, text;
};

ButtonColours buttonColours(const std::string& name) {
    static const std::map<std::string, ButtonColours> kColours = {
        {"yellow",
         {{255, 226, 102, 255}, {240, 150, 0, 255}, {150, 80, 0, 255}, {120, 50, 0, 255}}},
        {"blue",
         {{124, 196, 255, 255}, {30, 110, 210, 255}, {10, 60, 128, 255}, {8, 40, 100, 255}}},
        {"green", {{150, 228, 110, 255}, {46, 150, 46, 255}, {20, 90, 20, 255}, {14, 70, 14, 255}}},
        {"grey",
         {{214, 214, 214, 255}, {136, 136, 136, 255}, {80, 80, 80, 255}, {70, 70, 70, 255}}},
        {"red", {{255, 130, 110, 255}, {200, 36, 30, 255}, {110, 10, 10, 255}, {110, 10, 10, 255}}},
        {"orange",
         {{255, 190, 100, 255}, {236, 110, 20, 255}, {130, 50, 0, 255}, {120, 44, 0, 255}}},
        {"purple",
         {{200, 150, 255, 255}, {120, 60, 190, 255}, {60, 20, 110, 255}, {50, 16, 96, 255}}},
        {"wood", {{176, 112, 60, 255}, {110, 60, 26, 255}, {60, 30, 10, 255}, {60, 30, 10, 255}}},
        {"gold",
         {{255, 240, 160, 255}, {224, 160, 30, 255}, {130, 80, 10, 255}, {110, 60, 0, 255}}},
        {"dark", {{70, 60, 70, 230}, {30, 24, 30, 230}, {200, 160, 70, 255}, {0, 0, 0, 255}}},
        {"cream",
         {{255, 250, 232, 255}, {240, 222, 180, 255}, {170, 120, 60, 255}, {110, 60, 20, 255}}},
    };
    // An unknown name falls back to yellow instead of failing, so a misspelt colour shows up only
    // in the picture.
    auto it = kColours.find(name);
    return it == kColours.end() ? kColours.at("yellow") : it->second;
}

// Draws the caption image centred at (cx, cy), shrunk to fit maxW when needed.
void centreText(Canvas& c, TextRenderer& tr, const std::string& text, TextStyle st, float cx,
                float cy, int maxW, int maxH) {
    // Empty text draws nothing, which the cols list relies on to leave a column blank.
    if (text.empty()) return;
    // st is a copy, so the caller's style keeps its size. The outline width stays as chosen for
    // the size asked for, even when the text is shrunk.
    st.size = tr.fitSize(text, st.size, maxW, maxH);
    c.drawCentred(tr.render(text, st), cx, cy);
}

// Lays a white shine over the upper part of a box. The shape is the overlap of the box inset by 3
// px and its top 48 percent, so the shine follows the rounded corners but ends in a nearly
// straight lower edge. For a 50 px high box it covers y 3 to 24.
void gloss(Canvas& c, float x, float y, float w, float h, float r) {
    Sdf top = intersect(roundRect(x + 3, y + 3, w - 6, h - 6, r), roundRect(x, y, w, h * 0.48f, r));
    c.fill(top, paint::vertical(y, {255, 255, 255, 110}, y + h * 0.5f, {255, 255, 255, 20}));
}

// Builds a button from back to front: lip, border, body, shine. Rectangular buttons stop 3 px
// above the bottom of the canvas to leave room for the lip; round ones use the full smaller side
// and have no lip.
void button(Canvas& c, const Recipe& r) {
    int w = c.width(), h = c.height();
    ButtonColours bc = buttonColours(r.get("color", "yellow"));
    bool round = r.get("round") == "1";
    // The default corner is 28 percent of the smaller side, so a 200 x 60 button gets a radius of
    // 16.8. round=1 ignores the radius attribute.
    float rad = round ? std::min(w, h) / 2.0f : r.num("radius", std::min(w, h) * 0.28f);
    Sdf outer = round ? circle(w / 2.0f, h / 2.0f, std::min(w, h) / 2.0f - 1)
                      : roundRect(1, 1, w - 2, h - 4, rad);
    // Shrinking the outline by 3 px leaves a border of that width, with corners that stay parallel
    // to the outer ones.
    Sdf body = offset(outer, -3);
    c.fill(offset(outer, 0), shade(bc.border, 0.8f));
    // Same size as the border shape but 2 px lower, so only a thin dark strip shows beneath once
    // the border is painted over it.
    if (!round) c.fill(roundRect(1, 3, w - 2, h - 4, rad), shade(bc.border, 0.6f));  // lip
    c.fill(outer, bc.border);
    c.fill(body, paint::vertical(3, bc.top, h - 6, bc.bottom));
    // The round shine is the lens where a slightly smaller button circle meets a second circle
    // centred near the top edge. At 60 px that second circle has its centre at y 3 and a radius of
    // 33, so the shine ends at y 36.
    if (round)
        c.fill(intersect(offset(outer, -5), circle(w / 2.0f, h * 0.05f, std::min(w, h) * 0.55f)),
               paint::vertical(0, {255, 255, 255, 120}, h * 0.5f, {255, 255, 255, 10}));
    else
        gloss(c, 4, 4, w - 8, h - 10, rad - 3);
}

void woodPanel(Canvas& c, const Recipe& r) {
    float w = c.width(), h = c.height();
    // Small panels get a quarter of their smaller side, large ones at most 22: a 60 px high strip
    // has a radius of 15.
    float rad = r.num("radius", std::min(22.0f, std::min(w, h) / 4));
    Rgba wood = r.color("fill", "wood"), dark = r.color("fill2", "wooddark");
    // Shadow first: it reaches the canvas bottom, while the wood above it ends 3 px earlier, so a
    // soft dark edge remains visible.
    c.fill(roundRect(0, 2, w, h - 2, rad), withAlpha({0, 0, 0, 0}, 90));
    c.fill(roundRect(0, 0, w, h - 3, rad), paint::vertical(0, shade(wood, 1.15f), h, dark));
    // Wood grain: faint horizontal streaks, fixed positions so output is reproducible.
    for (int i = 1; i < int(h / 9); ++i) {
        float y = i * 9.0f + std::sin(i * 1.7f) * 2.0f;
        // Cutting the streak with the inset body keeps the grain off the rounded corners and the
        // shadow.
        c.fill(intersect(roundRect(4, 4, w - 8, h - 11, rad), roundRect(0, y, w, 1.2f, 0)),
               withAlpha(shade(dark, 0.8f), 50));
    }
    Rgba gold = r.color("border", "gold");
    float inset = r.num("inset", 6);
    // The gold line lies inset px inside the wood on all sides. Its radius shrinks with the inset
    // so that its corners look parallel to the panel's; with the default 22 and 6 it is 18.4.
    c.fill(ring(roundRect(inset, inset, w - 2 * inset, h - 3 - 2 * inset, rad - inset * 0.6f), 3),
           paint::vertical(0, shade(gold, 1.3f), h, shade(gold, 0.7f)));
    std::string inner = r.get("inner", "parchment");
    if (inner != "none") {
        // By default the inner field starts 10 px inside the gold line. inner=none leaves bare
        // wood.
        float m = r.num("margin", inset + 10);
        Rgba in = parseColor(inner), in2 = shade(in, 0.9f);
        // top moves the upper edge of the field down and takes the same amount off its height, so
        // the lower edge stays at h - 3 - m. That makes room for a heading on the wood.
        Sdf box = roundRect(m, m + r.num("top", 0), w - 2 * m, h - 3 - 2 * m - r.num("top", 0),
                            std::max(4.0f, rad - m * 0.5f));
        // The box grown by 2 px in the dark wood colour gives the field a thin sunken rim.
        c.fill(offset(box, 2), withAlpha(dark, 200));
        c.fill(box, paint::vertical(m, in, h - m, in2));
    }
    // Corner studs in gold.
    if (w > 120 && h > 120)
        for (float sx : {inset + 8, w - inset - 8})
            for (float sy : {inset + 8, h - 3 - inset - 8})
                c.fill(circle(sx, sy, 4),
                       paint::radial(sx - 1, sy - 1, 5, shade(gold, 1.4f), gold));
}

void background(Canvas& c, const Recipe& r) {
    float w = c.width(), h = c.height();
    std::string look = r.get("look", "plain");
    Rgba a = r.color("fill", "felt"), b = r.color("fill2", "feltdark");
    if (look == "felt") {
        // The rectangle reaches 1 px past the canvas on each side, so its own soft edge falls
        // outside and the picture is filled right up to the border. The other looks do the same.
        c.fill(roundRect(-1, -1, w + 2, h + 2, 0), paint::radial(w / 2, h * 0.45f, w * 0.7f, a, b));
        // One darker line in every 4 px, faint enough to read as texture.
        for (int y = 0; y < h; y += 4)  // fine weave
            c.fill(roundRect(0, y, w, 1, 0), withAlpha({0, 0, 0, 0}, 14));
    } else if (look == "lobby") {
        c.fill(roundRect(-1, -1, w + 2, h + 2, 0), paint::vertical(0, a, h, b));
        // Soft diamond lattice.
        for (int gx = -1; gx <= w / 80 + 1; ++gx)
            for (int gy = -1; gy <= h / 80 + 1; ++gy) {
                // Rows with odd gy are shifted by half the 80 px spacing. In C++ -1 % 2 is -1,
                // which counts as true, so the row above the canvas is shifted like the other odd
                // ones and the pattern stays regular.
                float cx = gx * 80.0f + (gy % 2 ? 40 : 0), cy = gy * 80.0f;
                c.fill(polygon({{cx, cy - 30}, {cx + 30, cy}, {cx, cy + 30}, {cx - 30, cy}}),
                       {255, 255, 255, 10});
            }
        // The centre lies 0.6 h above the canvas and the radius is 1.1 h, so the faint light
        // reaches down to half the height in the middle.
        c.fill(circle(w / 2, -h * 0.6f, h * 1.1f), {255, 255, 255, 18});
    } else if (look == "wood") {
        c.fill(roundRect(-1, -1, w + 2, h + 2, 0), paint::vertical(0, a, h, b));
        for (int i = 0; i < int(h / 12); ++i) {
            // The sine moves each streak by up to 3 px from its 12 px grid; it depends only on i,
            // so the picture comes out the same each time.
            float y = i * 12.0f + std::sin(i * 2.3f) * 3.0f;
            c.fill(roundRect(0, y, w, 1.5f, 0), withAlpha(shade(b, 0.7f), 40));
        }
    } else {
        c.fill(roundRect(-1, -1, w + 2, h + 2, 0), paint::vertical(0, a, h, b));
    }
}

void tableTop(Canvas& c, const Recipe& r) {
    float w = c.width(), h = c.height();
    Rgba felt = r.color("fill", "#2a9a58");
    // The centre is below the canvas, so just the upper part of the table shows. Its felt begins
    // at 0.05 h: for a height of 400 that is y 20, and the 16 px rim starts at y 4.
    float cx = w / 2, cy = h * 1.05f, rx = w * 0.62f, ry = h * 1.0f;
    c.fill(ellipse(cx, cy, rx + 16, ry + 16),
           paint::vertical(0, {150, 90, 40, 255}, h, {70, 36, 12, 255}));
    // Painted between the wooden rim and the felt, so the felt cannot cover it: the gold line is
    // 10 px outside the felt's edge.
    c.fill(ring(ellipse(cx, cy, rx + 10, ry + 10), 2.5f), {255, 214, 110, 255});
    c.fill(ellipse(cx, cy, rx, ry),
           paint::radial(cx, h * 0.55f, rx, shade(felt, 1.1f), shade(felt, 0.7f)));
    c.fill(ring(ellipse(cx, cy, rx - 24, ry - 24), 1.5f), {255, 255, 255, 40});
}

// A simple cartoon head and shoulders: who = boy, girl, grandpa, grandma, god, lady;
// role = farmer or landlord; mood = happy or sad.
void figure(Canvas& c, const Recipe& r) {
    float w = c.width(), h = c.height();
    std::string who = r.get("who", "boy"), role = r.get("role", "farmer"),
                mood = r.get("mood", "happy");
    // One unit of the drawing; all face and body measures below are multiples of it. A canvas of
    // 200 x 300 gives min(200, 240) / 100 = 2, so the head, 30 x 33 units in half-axes, is 120 px
    // wide.
    float s = std::min(w, h * 0.8f) / 100.0f;
    float cx = w / 2, cy = h * 0.42f;
    // In a medallion the figure is drawn at 80 percent and a little lower, so that hats and hair
    // find room inside the circle.
    if (r.get("frame") == "circle") {
        c.fill(circle(w / 2, h / 2, std::min(w, h) / 2 - 1),
               paint::radial(w / 2, h / 3, w / 2, {255, 236, 190, 255}, {230, 170, 90, 255}));
        s *= 0.8f, cy = h * 0.46f;
    }
    Rgba skin{255, 214, 170, 255},
        cloth = role == "landlord" ? Rgba{200, 40, 36, 255} : Rgba{60, 120, 200, 255};
    if (who == "girl" || who == "lady")
        cloth = role == "landlord" ? Rgba{220, 60, 110, 255} : Rgba{90, 170, 90, 255};
    // These three replace the colour chosen by role, so grandpa, grandma and god wear the same
    // clothes as farmer or landlord.
    if (who == "grandpa") cloth = {150, 90, 40, 255};
    if (who == "grandma") cloth = {170, 70, 120, 255};
    if (who == "god") cloth = {210, 30, 30, 255};
    Rgba hair =
        who == "grandpa" || who == "grandma" ? Rgba{235, 235, 235, 255} : Rgba{40, 30, 30, 255};
    // Only the shoulders and the neckline are cut with this shape, since they are what would run
    // out of the medallion. It is 2 px smaller than the disc, which leaves the rim uncovered.
    Sdf clip = r.get("frame") == "circle" ? circle(w / 2, h / 2, std::min(w, h) / 2 - 3)
                                          : roundRect(0, 0, w, h, 0);
    // Shoulders.
    c.fill(intersect(clip, ellipse(cx, cy + 62 * s, 44 * s, 30 * s)),
           paint::vertical(cy + 35 * s, shade(cloth, 1.2f), cy + 90 * s, shade(cloth, 0.8f)));
    // A triangle of skin on the clothes forms the neckline. The head painted later hides nothing
    // of its tip.
    c.fill(
        intersect(
            clip,
            polygon({{cx - 10 * s, cy + 34 * s}, {cx + 10 * s, cy + 34 * s}, {cx, cy + 48 * s}})),
        skin);
    // Hair behind the head.
    if (who == "girl" || who == "lady") {
        // Painted before the head, so the face covers the middle and the hair frames it; the two
        // circles at the sides become bunches.
        c.fill(ellipse(cx, cy + 4 * s, 34 * s, 38 * s), hair);
        c.fill(circle(cx - 34 * s, cy + 10 * s, 11 * s), hair);
        c.fill(circle(cx + 34 * s, cy + 10 * s, 11 * s), hair);
    }
    // A bun centred 34 units above the face centre; the head drawn next covers its lower part.
    if (who == "grandma") c.fill(circle(cx, cy - 34 * s, 14 * s), hair);
    c.fill(ellipse(cx, cy, 30 * s, 33 * s),
           paint::radial(cx - 6 * s, cy - 8 * s, 40 * s, shade(skin, 1.05f), shade(skin, 0.92f)));
    // Hair on top.
    if (who == "boy")
        c.fill(
            intersect(ellipse(cx, cy - 6 * s, 32 * s, 32 * s), roundRect(0, 0, w, cy - 14 * s, 0)),
            hair);
    // The fringe is an ellipse just wider than the head, cut off by a rectangle that ends at the
    // hairline. The hairline lies 12 units above the face centre here, 14 for boy and 16 for
    // grandma.
    if (who == "girl" || who == "lady")
        c.fill(
            intersect(ellipse(cx, cy - 4 * s, 32 * s, 32 * s), roundRect(0, 0, w, cy - 12 * s, 0)),
            hair);
    if (who == "grandma")
        c.fill(
            intersect(ellipse(cx, cy - 4 * s, 32 * s, 32 * s), roundRect(0, 0, w, cy - 16 * s, 0)),
            hair);
    if (who == "grandpa") {
        // Tufts at both temples leave the top bald. The beard below is cut straight at 14 units
        // under the face centre, and the mouth is painted after it so that it stays visible.
        c.fill(ellipse(cx - 28 * s, cy - 4 * s, 7 * s, 10 * s), hair);
        c.fill(ellipse(cx + 28 * s, cy - 4 * s, 7 * s, 10 * s), hair);
        c.fill(
            intersect(ellipse(cx, cy + 20 * s, 26 * s, 22 * s), roundRect(0, cy + 14 * s, w, h, 0)),
            hair);  // beard
    }
    if (who == "god")
        c.fill(
            intersect(ellipse(cx, cy + 24 * s, 20 * s, 20 * s), roundRect(0, cy + 18 * s, w, h, 0)),
            {30, 20, 20, 255});
    // Eyes, cheeks and mouth.
    Rgba ink{50, 30, 20, 255};
    // d is the side: each pass draws one eye 11 units from the middle and its cheek at 1.6 times
    // that, 17.6 units. Sad eyes are flat bars instead of ovals.
    for (float d : {-11.0f, 11.0f}) {
        if (mood == "sad")
            c.fill(roundRect(cx + d * s - 5 * s, cy - 2 * s, 10 * s, 2.5f * s, 1), ink);
        else
            c.fill(ellipse(cx + d * s, cy - 2 * s, 3.2f * s, 4.2f * s), ink);
        c.fill(circle(cx + d * 1.6f * s, cy + 9 * s, 5 * s), {255, 120, 120, 90});
    }
    if (who == "grandpa" || who == "grandma")
        for (float d : {-11.0f, 11.0f})
            c.fill(ring(circle(cx + d * s, cy - 2 * s, 7 * s), 1.6f * s), {90, 60, 40, 255});
    // The mouth sits 2 units higher for the two bearded faces.
    float my = cy + (who == "grandpa" || who == "god" ? 12 : 14) * s;
    // Both mouths are arcs cut from a ring. The sad one keeps the top of a circle lying below the
    // mouth line, so its corners point down; the happy one keeps the bottom of a circle lying
    // above it, so they point up.
    if (mood == "sad")
        c.fill(intersect(ring(circle(cx, my + 10 * s, 10 * s), 2.4f * s),
                         roundRect(0, 0, w, my + 4 * s, 0)),
               ink);
    else
        c.fill(intersect(ring(circle(cx, my - 6 * s, 10 * s), 2.4f * s), roundRect(0, my, w, h, 0)),
               {190, 40, 40, 255});
    // Hats: landlord cap with a gold badge, farmer's straw hat, the fortune god's tall hat.
    if (role == "landlord") {
        c.fill(
            intersect(ellipse(cx, cy - 18 * s, 34 * s, 24 * s), roundRect(0, 0, w, cy - 20 * s, 0)),
            {190, 30, 30, 255});
        c.fill(roundRect(cx - 36 * s, cy - 24 * s, 72 * s, 8 * s, 4 * s), {120, 20, 20, 255});
        c.fill(circle(cx, cy - 36 * s, 7 * s), {255, 210, 60, 255});
    } else if (role == "farmer" && (who == "boy" || who == "grandpa")) {
        // The brim is a flat ellipse, the crown the upper half of a second one on the same centre;
        // the band goes on last, across the crown.
        c.fill(ellipse(cx, cy - 26 * s, 46 * s, 9 * s), {226, 186, 90, 255});
        c.fill(
            intersect(ellipse(cx, cy - 26 * s, 24 * s, 20 * s), roundRect(0, 0, w, cy - 26 * s, 0)),
            {236, 200, 110, 255});
        c.fill(roundRect(cx - 24 * s, cy - 32 * s, 48 * s, 5 * s, 2), {190, 60, 40, 255});
    } else if (role == "god") {
        c.fill(roundRect(cx - 26 * s, cy - 62 * s, 52 * s, 38 * s, 8 * s), {200, 30, 30, 255});
        c.fill(roundRect(cx - 40 * s, cy - 30 * s, 80 * s, 8 * s, 4 * s), {160, 20, 20, 255});
        c.fill(circle(cx, cy - 44 * s, 9 * s), {255, 210, 60, 255});
    } else if (who == "girl" || who == "lady") {
        c.fill(circle(cx + 24 * s, cy - 24 * s, 7 * s), {255, 90, 140, 255});  // flower
    }
}

// Draws a coin seen from the front with radius r. The darker disc 0.08 r lower shows as its
// thickness, and the gradient centre up and to the left suggests light from there.
void coin(Canvas& c, float cx, float cy, float r) {
    c.fill(circle(cx, cy + r * 0.08f, r), {150, 90, 10, 255});
    c.fill(circle(cx, cy, r), paint::radial(cx - r * 0.3f, cy - r * 0.4f, r * 1.6f,
                                            {255, 246, 170, 255}, {220, 140, 10, 255}));
    c.fill(ring(circle(cx, cy, r * 0.78f), std::max(1.0f, r * 0.08f)), {190, 120, 10, 255});
    // Square hole of a traditional coin.
    c.fill(roundRect(cx - r * 0.22f, cy - r * 0.22f, r * 0.44f, r * 0.44f, 1), {170, 100, 10, 255});
    // The hole is painted, not cut: a lighter square inside the dark one looks like the far side,
    // and nothing behind the coin shows through.
    c.fill(roundRect(cx - r * 0.14f, cy - r * 0.14f, r * 0.28f, r * 0.28f, 1),
           {255, 236, 150, 255});
}

// Coins seen from the side, stacked in towers that are tallest in the middle.
void coinPile(Canvas& c, int n) {
    float w = c.width(), h = c.height();
    // More coins give more towers rather than just higher ones: 1, 2, 3 or 5, changing at 2, 5 and
    // 9 coins.
    int towers = n >= 9 ? 5 : n >= 5 ? 3 : n >= 2 ? 2 : 1;
    // Towers stand 1.35 r apart and the outer ones add a radius each, so the row is (towers * 1.35
    // + 0.65) r wide; 0.75 leaves a small margin. Five towers on 200 px give r = 26.7. ry flattens
    // the coins for the slanted view.
    float r = std::min(w / (towers * 1.35f + 0.75f), h / 1.8f), ry = r * 0.42f;
    float mid = (towers - 1) / 2.0f;
    std::vector<int> heights(towers);
    int tallest = 1;
    for (int k = 0; k < towers; ++k) {
        // 0 for the middle tower and 1 for the outermost ones. A single tower has mid 0, so the
        // test avoids a division by zero.
        float spread = mid > 0 ? std::abs(k - mid) / mid : 0;
        // Weights run from 1.8 in the middle to 0.8 outside. For n = 9 and five towers the average
        // is 1.8, which gives 1.44, 2.34, 3.24, 2.34, 1.44 and rounds to 1, 2, 3, 2, 1. Each tower
        // has at least one coin, and rounding means the total need not equal n.
        heights[k] = std::max(1, int(std::lround(n / float(towers) * (1.8f - 1.0f * spread))));
        tallest = std::max(tallest, heights[k]);
    }
    // A coin's thickness is 0.3 r, or less when the tallest tower would not fit. With this limit
    // the top face of that tower stays at least 2 px below the upper edge.
    float t = std::min(r * 0.3f, (h - 2 * ry - 4) / std::max(1, tallest - 1 + 1));
    std::vector<int> order(towers);
    for (int k = 0; k < towers; ++k) order[k] = k;
    // Outer towers first so the middle ones stand in front.
    std::sort(order.begin(), order.end(),
              [&](int a, int b) { return std::abs(a - mid) > std::abs(b - mid); });
    for (int k : order) {
        // base is the centre of the lowest coin's top face. The coin's underside is t lower and
        // reaches ry further down, which ends 2 px above the canvas bottom.
        float x = w / 2 + (k - mid) * r * 1.35f, base = h - ry - t - 2;
        // From the bottom up, so each coin covers the face of the one below and only its edge
        // remains visible.
        for (int j = 0; j < heights[k]; ++j) {
            float y = base - j * t;
            // One coin is an ellipse for the underside, a rectangle for the edge and an ellipse
            // for the face, in this order; the face then hides the upper side of the rectangle.
            c.fill(ellipse(x, y + t, r, ry), {150, 88, 8, 255});
            c.fill(roundRect(x - r, y, 2 * r, t, 0), {190, 116, 12, 255});
            c.fill(ellipse(x, y, r, ry),
                   paint::vertical(y - ry, {255, 240, 150, 255}, y + ry, {232, 156, 22, 255}));
            c.fill(ring(ellipse(x, y, r * 0.78f, ry * 0.78f), 1.2f), {200, 120, 10, 200});
        }
        // Just the topmost coin shows its square hole, squeezed with ry to match the slanted view.
        float top = base - (heights[k] - 1) * t;
        c.fill(roundRect(x - r * 0.18f, top - ry * 0.22f, r * 0.36f, ry * 0.44f, 1),
               {180, 110, 10, 255});
    }
}

// Draws a star with its first tip pointing up. ro is the radius of the tips and ri that of the
// notches between them.
void star(Canvas& c, float cx, float cy, float ro, float ri, int points, Rgba col) {
    std::vector<std::pair<float, float>> p;
    for (int i = 0; i < points * 2; ++i) {
        // Tips and notches alternate, so there are twice as many corners as points: 4 points give
        // 8 corners, 45 degrees apart. Starting at -90 degrees is upwards, as y grows down.
        float a = -kPi / 2 + i * kPi / points, rr = i % 2 ? ri : ro;
        p.push_back({cx + std::cos(a) * rr, cy + std::sin(a) * rr});
    }
    c.fill(polygon(p), col);
}

// Joins a hub and eight teeth into one shape and cuts the axle hole last. The teeth begin close to
// the centre, so a hole cut before they were added would be partly filled again.
void gear(Canvas& c, float cx, float cy, float r, Rgba col) {
    Sdf g = circle(cx, cy, r * 0.72f);
    for (int i = 0; i < 8; ++i) {
        float a = i * kPi / 4, ca = std::cos(a), sa = std::sin(a), tw = r * 0.2f;
        std::vector<std::pair<float, float>> t;
        // Each tooth is described along u, pointing outwards, and across v, then turned by the
        // angle a around the centre. The outer end is 0.8 times as wide as the root. The root lies
        // well inside the hub, so no gap can appear between them.
        for (auto [u, v] : {std::pair{0.5f, -tw}, {r, -tw * 0.8f}, {r, tw * 0.8f}, {0.5f, tw}})
            t.push_back({cx + ca * u - sa * v, cy + sa * u + ca * v});
        g = unite(g, polygon(t));
    }
    c.fill(subtract(g, circle(cx, cy, r * 0.3f)), col);
}

void rays(Canvas& c, Rgba col, int n) {
    // R is longer than the way from the centre to a corner, so the beams' ends lie off the canvas.
    // The gradient already fades to nothing at half the smaller side.
    float w = c.width(), h = c.height(), cx = w / 2, cy = h / 2, R = std::max(w, h);
    for (int i = 0; i < n; ++i) {
        // A beam takes a quarter of its share of the circle: with n = 12 the beams start 30
        // degrees apart and are 7.5 degrees wide.
        float a = i * 2 * kPi / n, b = a + kPi / n * 0.5f;
        c.fill(polygon({{cx, cy},
                        {cx + std::cos(a) * R, cy + std::sin(a) * R},
                        {cx + std::cos(b) * R, cy + std::sin(b) * R}}),
               paint::radial(cx, cy, std::min(w, h) / 2, withAlpha(col, 150), withAlpha(col, 0)));
    }
    c.fill(circle(cx, cy, std::min(w, h) * 0.3f),
           paint::radial(cx, cy, std::min(w, h) * 0.3f, withAlpha(col, 160), withAlpha(col, 0)));
}

// The body is placed left of and below the centre to leave the upper right for neck, fuse and
// spark. All parts are sized by r, so they keep together on any canvas shape.
void bomb(Canvas& c) {
    float w = c.width(), h = c.height(), r = std::min(w, h) * 0.36f, cx = w * 0.45f, cy = h * 0.58f;
    c.fill(circle(cx, cy, r), paint::radial(cx - r * 0.4f, cy - r * 0.4f, r * 1.6f,
                                            {110, 110, 130, 255}, {10, 10, 20, 255}));
    c.fill(roundRect(cx + r * 0.4f, cy - r * 1.15f, r * 0.5f, r * 0.45f, 3), {90, 90, 100, 255});
    // The fuse is drawn as a whole small ring; the spark is painted over its upper right.
    c.fill(ring(circle(cx + r * 1.2f, cy - r * 1.1f, r * 0.5f), 3), {150, 110, 60, 255});
    star(c, cx + r * 1.45f, cy - r * 1.5f, r * 0.35f, r * 0.15f, 6, {255, 200, 40, 255});
    c.fill(ellipse(cx - r * 0.4f, cy - r * 0.45f, r * 0.22f, r * 0.14f), {255, 255, 255, 140});
}

// Two stars and a bright core on one centre. They have 12 and 10 tips, so the spikes do not line
// up and the edge looks ragged. Only the outer star takes col.
void burst(Canvas& c, Rgba col) {
    float w = c.width(), h = c.height(), R = std::min(w, h) / 2;
    star(c, w / 2, h / 2, R, R * 0.55f, 12, withAlpha(shade(col, 0.9f), 230));
    star(c, w / 2, h / 2, R * 0.72f, R * 0.42f, 10, {255, 220, 80, 240});
    c.fill(circle(w / 2, h / 2, R * 0.3f), {255, 250, 220, 255});
}

// Seen from the side with the nose to the right. The wings go first, so the fuselage covers their
// roots; the tail fin and windows are painted on top of it.
void plane(Canvas& c) {
    float w = c.width(), h = c.height();
    Rgba body{230, 60, 50, 255};
    c.fill(polygon({{w * 0.38f, h * 0.5f},
                    {w * 0.6f, h * 0.05f},
                    {w * 0.68f, h * 0.05f},
                    {w * 0.58f, h * 0.5f}}),
           shade(body, 0.8f));
    c.fill(polygon({{w * 0.38f, h * 0.5f},
                    {w * 0.6f, h * 0.95f},
                    {w * 0.68f, h * 0.95f},
                    {w * 0.58f, h * 0.5f}}),
           shade(body, 0.8f));
    c.fill(ellipse(w * 0.5f, h * 0.5f, w * 0.46f, h * 0.13f),
           paint::vertical(h * 0.37f, {255, 150, 140, 255}, h * 0.63f, body));
    c.fill(polygon({{w * 0.06f, h * 0.5f},
                    {w * 0.02f, h * 0.22f},
                    {w * 0.14f, h * 0.22f},
                    {w * 0.2f, h * 0.5f}}),
           body);
    for (int i = 0; i < 4; ++i)
        c.fill(circle(w * (0.62f + i * 0.07f), h * 0.46f, h * 0.035f), {180, 230, 255, 255});
}

void rocket(Canvas& c) {
    float w = c.width(), h = c.height();
    c.fill(polygon({{w * 0.5f, h * 0.02f}, {w * 0.66f, h * 0.25f}, {w * 0.34f, h * 0.25f}}),
           {230, 50, 40, 255});
    c.fill(roundRect(w * 0.34f, h * 0.24f, w * 0.32f, h * 0.52f, 6),
           paint::vertical(0, {250, 250, 250, 255}, h, {190, 190, 200, 255}));
    c.fill(circle(w * 0.5f, h * 0.4f, w * 0.09f), {80, 170, 240, 255});
    c.fill(polygon({{w * 0.34f, h * 0.55f}, {w * 0.16f, h * 0.8f}, {w * 0.34f, h * 0.76f}}),
           {230, 50, 40, 255});
    c.fill(polygon({{w * 0.66f, h * 0.55f}, {w * 0.84f, h * 0.8f}, {w * 0.66f, h * 0.76f}}),
           {230, 50, 40, 255});
    // The flame starts where the body ends, at 0.76 h. A smaller and brighter triangle on top of
    // it makes the hot core.
    c.fill(polygon({{w * 0.38f, h * 0.76f}, {w * 0.62f, h * 0.76f}, {w * 0.5f, h * 0.99f}}),
           {255, 170, 30, 255});
    c.fill(polygon({{w * 0.43f, h * 0.76f}, {w * 0.57f, h * 0.76f}, {w * 0.5f, h * 0.9f}}),
           {255, 240, 120, 255});
}

// The puffs and the flat base are joined before filling, so one gradient runs over the whole cloud
// and no seams show between its parts.
void cloud(Canvas& c, Rgba col) {
    float w = c.width(), h = c.height();
    Sdf s = unite(
        unite(circle(w * 0.3f, h * 0.58f, h * 0.28f), circle(w * 0.52f, h * 0.42f, h * 0.34f)),
        unite(circle(w * 0.74f, h * 0.6f, h * 0.26f),
              roundRect(w * 0.2f, h * 0.55f, w * 0.62f, h * 0.3f, h * 0.15f)));
    c.fill(s, paint::vertical(0, shade(col, 1.25f), h, col));
}

void leaf(Canvas& c) {
    float w = c.width(), h = c.height();
    // The overlap of two circles gives the pointed outline. Their centres are 0.6 w apart with
    // radius 0.62 w, so the leaf spans 0.18 w to 0.82 w and is about 1.09 w high; a lower canvas
    // cuts off its tips.
    c.fill(intersect(circle(w * 0.2f, h * 0.5f, w * 0.62f), circle(w * 0.8f, h * 0.5f, w * 0.62f)),
           paint::vertical(0, {160, 200, 60, 255}, h, {70, 130, 30, 255}));
    c.fill(roundRect(w / 2 - 1, h * 0.1f, 2, h * 0.85f, 1), {60, 100, 20, 255});
}

void lock(Canvas& c) {
    float w = c.width(), h = c.height();
    // The shackle is a complete rounded ring down to 0.68 h. The body starts at 0.42 h and is
    // painted after it, which hides the lower part.
    c.fill(ring(roundRect(w * 0.25f, h * 0.08f, w * 0.5f, h * 0.6f, w * 0.25f), w * 0.1f),
           {170, 170, 180, 255});
    c.fill(roundRect(w * 0.12f, h * 0.42f, w * 0.76f, h * 0.54f, 5),
           paint::vertical(h * 0.42f, {255, 214, 90, 255}, h, {190, 120, 20, 255}));
    c.fill(circle(w / 2, h * 0.63f, w * 0.08f), {90, 50, 10, 255});
    c.fill(roundRect(w / 2 - w * 0.035f, h * 0.63f, w * 0.07f, h * 0.18f, 1), {90, 50, 10, 255});
}

// Bells go first so that the case overlaps them. The dial is left empty, without hands or figures.
void alarmClock(Canvas& c) {
    float w = c.width(), h = c.height(), r = std::min(w, h) * 0.4f, cx = w / 2, cy = h * 0.54f;
    c.fill(circle(cx - r * 0.75f, cy - r * 0.8f, r * 0.32f), {230, 60, 50, 255});
    c.fill(circle(cx + r * 0.75f, cy - r * 0.8f, r * 0.32f), {230, 60, 50, 255});
    c.fill(circle(cx, cy, r), {210, 40, 36, 255});
    c.fill(circle(cx, cy, r * 0.82f),
           paint::radial(cx, cy - r * 0.3f, r, {255, 255, 255, 255}, {230, 230, 220, 255}));
    c.fill(roundRect(cx - r * 0.7f, cy + r * 0.85f, r * 0.3f, r * 0.2f, 2), {150, 20, 20, 255});
    c.fill(roundRect(cx + r * 0.4f, cy + r * 0.85f, r * 0.3f, r * 0.2f, 2), {150, 20, 20, 255});
}

// The battery comes as two pictures: the empty case, and with fillOnly just the green charge,
// which fills its whole canvas.
void battery(Canvas& c, bool fillOnly) {
    float w = c.width(), h = c.height();
    if (fillOnly) {
        c.fill(roundRect(0, 0, w, h, 2),
               paint::vertical(0, {150, 240, 120, 255}, h, {40, 170, 40, 255}));
        return;
    }
    // The case ends at w - 5, where the 4 px wide contact begins; 1 px stays free on the right.
    c.fill(ring(roundRect(1, 1, w - 6, h - 2, 3), 2), {240, 240, 240, 255});
    c.fill(roundRect(w - 5, h * 0.3f, 4, h * 0.4f, 1), {240, 240, 240, 255});
}

void arrow(Canvas& c, const Recipe& r) {
    float w = c.width(), h = c.height();
    Rgba col = r.color("fill", "gold");
    bool up = r.get("dir", "down") == "up";
    // Any dir other than up gives a downward arrow. Both triangles span the same box, so the two
    // pictures are interchangeable in size.
    std::vector<std::pair<float, float>> p =
        up ? std::vector<std::pair<float, float>>{{w / 2, h * 0.15f},
                                                  {w * 0.9f, h * 0.85f},
                                                  {w * 0.1f, h * 0.85f}}
           : std::vector<std::pair<float, float>>{
                 {w * 0.1f, h * 0.15f}, {w * 0.9f, h * 0.15f}, {w / 2, h * 0.85f}};
    c.fill(offset(polygon(p), 1.5f), shade(col, 0.5f));
    c.fill(polygon(p), paint::vertical(0, shade(col, 1.3f), h, col));
}

void bubble(Canvas& c, Rgba col) {
    float w = c.width(), h = c.height();
    // Box and tail are joined before the outline is made, so the 2 px border runs around both and
    // no line separates them. The tail starts inside the box at 0.7 h to overlap it safely.
    Sdf b = unite(roundRect(2, 2, w - 4, h * 0.78f, h * 0.2f),
                  polygon({{w * 0.2f, h * 0.7f}, {w * 0.36f, h * 0.7f}, {w * 0.14f, h * 0.98f}}));
    c.fill(offset(b, 2), {120, 80, 40, 255});
    c.fill(b, col);
}

// Ribbons, a 16-pointed rosette, the disc and the caption, in that order. The ribbons reach down
// to the disc's centre, so the disc hides where they cross.
void medal(Canvas& c, TextRenderer& tr) {
    float w = c.width(), h = c.height(), r = std::min(w, h * 0.75f) * 0.42f, cx = w / 2,
          cy = h * 0.58f;
    c.fill(
        polygon({{cx - r * 0.7f, 0}, {cx - r * 0.1f, 0}, {cx + r * 0.2f, cy}, {cx - r * 0.3f, cy}}),
        {220, 50, 50, 255});
    c.fill(
        polygon({{cx + r * 0.7f, 0}, {cx + r * 0.1f, 0}, {cx - r * 0.2f, cy}, {cx + r * 0.3f, cy}}),
        {40, 100, 200, 255});
    star(c, cx, cy, r * 1.05f, r * 0.9f, 16, {200, 130, 10, 255});
    c.fill(circle(cx, cy, r * 0.86f), paint::radial(cx - r * 0.3f, cy - r * 0.3f, r * 1.4f,
                                                    {255, 246, 170, 255}, {230, 150, 10, 255}));
    TextStyle st = textStyle("red", int(r * 0.55f));
    // The caption may take 1.4 r by r, which keeps it inside the disc of 0.86 r.
    centreText(c, tr, "免死", st, cx, cy, int(r * 1.4f), int(r));
}

// The lid is 0.06 w wider than the box on each side and the band is painted over both, so it
// appears tied around the whole. col affects box and lid; band and bow are always yellow.
void gift(Canvas& c, Rgba col) {
    float w = c.width(), h = c.height();
    c.fill(roundRect(w * 0.14f, h * 0.38f, w * 0.72f, h * 0.56f, 5),
           paint::vertical(0, shade(col, 1.2f), h, shade(col, 0.8f)));
    c.fill(roundRect(w * 0.08f, h * 0.26f, w * 0.84f, h * 0.16f, 4), shade(col, 1.1f));
    c.fill(roundRect(w * 0.44f, h * 0.26f, w * 0.12f, h * 0.68f, 0), {255, 214, 80, 255});
    c.fill(ellipse(w * 0.38f, h * 0.2f, w * 0.12f, h * 0.08f), {255, 214, 80, 255});
    c.fill(ellipse(w * 0.62f, h * 0.2f, w * 0.12f, h * 0.08f), {255, 214, 80, 255});
}

// The neck is painted over the bag's upper edge, and the cord over the point where they meet at
// 0.32 h.
void pouch(Canvas& c, Rgba col) {
    float w = c.width(), h = c.height();
    c.fill(ellipse(w / 2, h * 0.62f, w * 0.38f, h * 0.34f),
           paint::vertical(h * 0.3f, shade(col, 1.2f), h, shade(col, 0.7f)));
    c.fill(polygon({{w * 0.32f, h * 0.1f},
                    {w * 0.68f, h * 0.1f},
                    {w * 0.58f, h * 0.32f},
                    {w * 0.42f, h * 0.32f}}),
           shade(col, 1.1f));
    c.fill(roundRect(w * 0.36f, h * 0.28f, w * 0.28f, h * 0.06f, 2), {255, 214, 80, 255});
}

void miniCards(Canvas& c, TextRenderer& tr) {
    float w = c.width(), h = c.height(), cw = w * 0.46f, ch = h * 0.7f;
    for (int i = 0; i < 3; ++i) {
        // Cards move right by 0.2 w but are 0.46 w wide, so each covers part of the one before;
        // the last ends at 0.94 w. The middle one is raised by 0.06 h and has the red suit.
        float x = w * 0.08f + i * w * 0.2f, y = h * 0.12f + (i == 1 ? -h * 0.06f : 0);
        c.fill(roundRect(x - 1, y - 1, cw + 2, ch + 2, 5), {120, 120, 120, 255});
        c.fill(roundRect(x, y, cw, ch, 4), {255, 255, 255, 255});
        const char* suits[] = {"♠", "♥", "♣"};
        TextStyle st = textStyle(i == 1 ? "cardred" : "cardblack", int(ch * 0.4f));
        // The suit sits in the upper left of its card, where the next card does not hide it
        // completely.
        c.drawCentred(tr.render(suits[i], st), x + cw * 0.35f, y + ch * 0.3f);
    }
}

void tile(Canvas& c, const Recipe& r) {
    float w = c.width(), h = c.height();
    std::string look = r.get("look", "later");
    // today and done have their own colours; any other look gets the default, so misspelling it is
    // not an error. Only today also changes the 3 px border.
    Rgba top = look == "today"  ? Rgba{255, 236, 160, 255}
               : look == "done" ? Rgba{200, 190, 170, 255}
                                : Rgba{255, 248, 228, 255};
    Rgba bot = look == "today"  ? Rgba{250, 190, 60, 255}
               : look == "done" ? Rgba{160, 150, 130, 255}
                                : Rgba{236, 214, 170, 255};
    c.fill(roundRect(0, 0, w, h, 10),
           look == "today" ? Rgba{255, 120, 20, 255} : Rgba{150, 100, 50, 255});
    c.fill(roundRect(3, 3, w - 6, h - 6, 8), paint::vertical(0, top, h, bot));
}

}  // namespace

// Turns a preset name into fill gradient, outline and shadow. gold and red alone add a shadow. A
// name that is no preset is read as a colour, which gives flat text without an outline.
TextStyle textStyle(const std::string& preset, int size) {
    TextStyle st;
    st.size = size;
    st.bold = true;
    auto set = [&](Rgba top, Rgba bottom, Rgba outline, int ow) {
        st.top = top, st.bottom = bottom, st.outline = outline, st.outlineWidth = ow;
    };
    // The outline grows with the text but never vanishes: size 56 gives 4, size 30 gives 2 and
    // size 10 still gives 1.
    int ow = std::max(1, size / 14);
    if (preset == "gold") {
        set({255, 250, 200, 255}, {255, 176, 20, 255}, {100, 44, 0, 255}, ow);
        st.shadow = {0, 0, 0, 120};
    } else if (preset == "white") {
        set({255, 255, 255, 255}, {236, 236, 236, 255}, {70, 40, 10, 255}, ow);
    } else if (preset == "brown") {
        set({120, 66, 24, 255}, {96, 50, 16, 255}, {0, 0, 0, 0}, 0);
    } else if (preset == "red") {
        set({255, 110, 90, 255}, {200, 20, 16, 255}, {255, 240, 200, 255}, ow);
        st.shadow = {0, 0, 0, 100};
    } else if (preset == "blue") {
        set({220, 244, 255, 255}, {120, 190, 255, 255}, {10, 40, 100, 255}, ow);
    } else if (preset == "green") {
        set({230, 255, 200, 255}, {120, 220, 80, 255}, {16, 70, 16, 255}, ow);
    } else if (preset == "grey") {
        set({236, 236, 236, 255}, {180, 180, 180, 255}, {60, 60, 60, 255}, ow);
    } else if (preset == "dark") {
        set({70, 40, 20, 255}, {70, 40, 20, 255}, {0, 0, 0, 0}, 0);
    } else if (preset == "cardred") {
        set({214, 24, 24, 255}, {190, 10, 10, 255}, {0, 0, 0, 0}, 0);
    } else if (preset == "cardblack") {
        set({24, 24, 24, 255}, {0, 0, 0, 255}, {0, 0, 0, 0}, 0);
    } else if (preset == "plainwhite") {
        set({255, 255, 255, 255}, {255, 255, 255, 255}, {0, 0, 0, 0}, 0);
    } else {  // a colour given directly
        Rgba c = parseColor(preset);
        set(c, c, {0, 0, 0, 0}, 0);
    }
    return st;
}

// Paints one frame completely and sets out to the right size itself. It can call itself for an
// emblem. It returns false with a message for a missing size or an unknown kind.
bool paintFrame(const Recipe& r, TextRenderer& tr, Canvas& out, std::string& error) {
    const std::string kind = r.word(1);
    int w = 0, h = 0;
    bool sized = parseSize(r.word(2), w, h);
    // 0 stands for no size given: captions then use 30 and text on a shape uses 42 percent of the
    // frame's height.
    int tsize = int(r.num("tsize", 0));
    std::string text = r.get("text");
    if (kind == "caption") {
        TextStyle st = textStyle(r.get("style", "gold"), tsize ? tsize : 30);
        // Only a caption may omit its size; the picture then becomes as large as the rendered
        // text. With a size the text is shrunk and centred in it.
        if (!sized) {
            out = tr.render(text, st);
        } else {
            out = Canvas(w, h);
            centreText(out, tr, text, st, w / 2.0f, h / 2.0f, w - 2, h);
        }
    } else {
        if (!sized) {
            error = r.where() + ": " + r.word(0) + " needs a size WxH";
            return false;
        }
        out = Canvas(w, h);
        // Built once, on the first call, and kept for later frames. The painters share one
        // signature so they can sit in one table; each ignores the arguments it has no use for.
        static const std::map<std::string,
                              std::function<void(Canvas&, const Recipe&, TextRenderer&)>>
            kKinds = {
                {"button", [](Canvas& c, const Recipe& rr, TextRenderer&) { button(c, rr); }},
                {"panel", [](Canvas& c, const Recipe& rr, TextRenderer&) { woodPanel(c, rr); }},
                {"bg", [](Canvas& c, const Recipe& rr, TextRenderer&) { background(c, rr); }},
                {"table", [](Canvas& c, const Recipe& rr, TextRenderer&) { tableTop(c, rr); }},
                {"figure", [](Canvas& c, const Recipe& rr, TextRenderer&) { figure(c, rr); }},
                {"coin",
                 [](Canvas& c, const Recipe&, TextRenderer&) {
                     coin(c, c.width() / 2.0f, c.height() / 2.0f,
                          std::min(c.width(), c.height()) / 2.0f - 2);
                 }},
                {"coins", [](Canvas& c, const Recipe& rr,
                             TextRenderer&) { coinPile(c, int(rr.num("count", 5))); }},
                {"glow",
                 [](Canvas& c, const Recipe& rr, TextRenderer&) {
                     // The colour fades from alpha at the centre to nothing. alpha is converted to
                     // a byte, so a recipe has to keep it within 0 to 255.
                     float cw = c.width(), ch = c.height();
                     Rgba g = rr.color("fill", "gold");
                     c.fill(ellipse(cw / 2, ch / 2, cw / 2, ch / 2),
                            paint::radial(cw / 2, ch / 2, std::min(cw, ch) / 2,
                                          withAlpha(g, uint8_t(rr.num("alpha", 200))),
                                          withAlpha(g, 0)));
                 }},
                {"rays",
                 [](Canvas& c, const Recipe& rr, TextRenderer&) {
                     rays(c, rr.color("fill", "goldlight"), int(rr.num("count", 12)));
                 }},
                {"ring",
                 [](Canvas& c, const Recipe& rr, TextRenderer&) {
                     float cw = c.width(), ch = c.height(), bw = rr.num("width", 6);
                     Rgba g = rr.color("fill", "gold");
                     c.fill(ring(circle(cw / 2, ch / 2, std::min(cw, ch) / 2 - 2), bw),
                            paint::vertical(0, shade(g, 1.3f), ch, shade(g, 0.75f)));
                 }},
                {"dot",
                 [](Canvas& c, const Recipe&, TextRenderer&) {
                     // Width alone sets position and radius, so the dot is meant for square
                     // frames; in a taller one it sits at the top.
                     float cw = c.width();
                     c.fill(circle(cw / 2, cw / 2, cw / 2 - 1), {255, 255, 255, 255});
                     c.fill(circle(cw / 2, cw / 2, cw / 2 - 3),
                            paint::vertical(0, {255, 110, 90, 255}, cw, {210, 20, 10, 255}));
                 }},
                {"star",
                 [](Canvas& c, const Recipe& rr, TextRenderer&) {
                     float cw = c.width(), ch = c.height();
                     // inner is a fraction of the whole smaller side, not of the outer radius: on
                     // 100 px the tips reach 50 and the default notches lie at 14, a slender
                     // sparkle.
                     star(c, cw / 2, ch / 2, std::min(cw, ch) / 2,
                          std::min(cw, ch) * rr.num("inner", 0.14f), int(rr.num("points", 4)),
                          rr.color("fill", "goldlight"));
                 }},
                {"gear",
                 [](Canvas& c, const Recipe& rr, TextRenderer&) {
                     gear(c, c.width() / 2.0f, c.height() / 2.0f,
                          std::min(c.width(), c.height()) * 0.45f, rr.color("fill", "white"));
                 }},
                {"arrow", [](Canvas& c, const Recipe& rr, TextRenderer&) { arrow(c, rr); }},
                {"lock", [](Canvas& c, const Recipe&, TextRenderer&) { lock(c); }},
                {"clock", [](Canvas& c, const Recipe&, TextRenderer&) { alarmClock(c); }},
                {"battery", [](Canvas& c, const Recipe& rr,
                               TextRenderer&) { battery(c, rr.get("part") == "fill"); }},
                {"bomb", [](Canvas& c, const Recipe&, TextRenderer&) { bomb(c); }},
                {"burst", [](Canvas& c, const Recipe& rr,
                             TextRenderer&) { burst(c, rr.color("fill", "orange")); }},
                {"plane", [](Canvas& c, const Recipe&, TextRenderer&) { plane(c); }},
                {"rocket", [](Canvas& c, const Recipe&, TextRenderer&) { rocket(c); }},
                {"cloud", [](Canvas& c, const Recipe& rr,
                             TextRenderer&) { cloud(c, rr.color("fill", "#505a6a")); }},
                {"leaf", [](Canvas& c, const Recipe&, TextRenderer&) { leaf(c); }},
                {"bubble", [](Canvas& c, const Recipe& rr,
                              TextRenderer&) { bubble(c, rr.color("fill", "cream")); }},
                {"medal", [](Canvas& c, const Recipe&, TextRenderer& t) { medal(c, t); }},
                {"gift", [](Canvas& c, const Recipe& rr,
                            TextRenderer&) { gift(c, rr.color("fill", "red")); }},
                {"pouch", [](Canvas& c, const Recipe& rr,
                             TextRenderer&) { pouch(c, rr.color("fill", "red")); }},
                {"minicards", [](Canvas& c, const Recipe&, TextRenderer& t) { miniCards(c, t); }},
                {"tile", [](Canvas& c, const Recipe& rr, TextRenderer&) { tile(c, rr); }},
                {"rrect",
                 [](Canvas& c, const Recipe& rr, TextRenderer&) {
                     float cw = c.width(), ch = c.height(),
                           rad = rr.num("radius", std::min(cw, ch) / 4);
                     // fill2 falls back to fill, so a recipe with one colour gets an even surface
                     // and one with two gets a gradient.
                     Rgba a = rr.color("fill", "#00000099"),
                          b = rr.color("fill2", rr.get("fill", "#00000099"));
                     // Naming a border colour is enough to get a 2 px border; without border or bw
                     // there is none.
                     float bw = rr.num("bw", rr.has("border") ? 2 : 0);
                     // hollow draws just the frame, at least 1 px wide, and ends here, so the
                     // interior stays untouched and flat and gloss have no effect.
                     if (rr.get("hollow") == "1") {
                         c.fill(ring(roundRect(0, 0, cw, ch, rad), std::max(1.0f, bw)),
                                paint::vertical(0, shade(rr.color("border", "gold"), 1.3f), ch,
                                                shade(rr.color("border", "gold"), 0.75f)));
                         return;
                     }
                     // flat=top: a plaque hanging from the screen's top edge keeps square top
                     // corners (the shape starts above the picture and is cut there).
                     const float top = rr.get("flat") == "top" ? -rad - bw : 0;
                     // With radius 12 and border 2, flat=top starts the shape at -14 and makes it
                     // 14 px taller. The lower edge stays where it was, and the rounded upper
                     // corners fall outside the canvas.
                     c.fill(roundRect(bw, top + bw, cw - 2 * bw, ch - top - 2 * bw,
                                      std::max(0.0f, rad - bw)),
                            paint::vertical(0, a, ch, b));
                     if (bw > 0)
                         c.fill(ring(roundRect(0, top, cw, ch - top, rad), bw),
                                rr.color("border", "gold"));
                     // Starts 2 px inside the border and reduces the radius to match, but not
                     // below 1.
                     if (rr.get("gloss") == "1")
                         gloss(c, bw + 2, bw + 2, cw - 2 * bw - 4, ch - 2 * bw - 4,
                               std::max(1.0f, rad - bw - 2));
                 }},
                {"ellipse",
                 [](Canvas& c, const Recipe& rr, TextRenderer&) {
                     float cw = c.width(), ch = c.height();
                     // The ellipse touches all four edges. As in rrect, a missing fill2 repeats
                     // fill.
                     c.fill(ellipse(cw / 2, ch / 2, cw / 2, ch / 2),
                            paint::vertical(0, rr.color("fill", "gold"), ch,
                                            rr.color("fill2", rr.get("fill", "gold"))));
                 }},
                {"logo",
                 [](Canvas& c, const Recipe& rr, TextRenderer& t) {
                     // The made-up title: a Latin word mark over the game's Chinese name.
                     float cw = c.width(), ch = c.height();
                     // fill turns the logo into a splash screen: the background takes the whole
                     // canvas, and the title is painted on a separate strip that is centred on it
                     // later. Without fill it goes straight onto the frame.
                     if (rr.has("fill")) background(c, rr);
                     if (rr.has("fill"))
                         ch = std::min(ch, cw * 0.36f);  // a splash: logo in the middle
                     // For a 1280 x 720 splash the strip is 460.8 high, so it starts at 129.6, cut
                     // to 129. Without fill ch is the full height and this is 0.
                     float oy = (c.height() - ch) / 2;
                     Canvas mark{int(cw), int(ch)};
                     // Both cases use the same drawing code below with coordinates relative to cc,
                     // so the title's layout does not depend on where it ends up.
                     Canvas& cc = rr.has("fill") ? mark : c;
                     cc.fill(ellipse(cw / 2, ch * 0.55f, cw / 2, ch * 0.45f),
                             paint::radial(cw / 2, ch / 2, cw / 2, {255, 220, 120, 110},
                                           {255, 220, 120, 0}));
                     centreText(cc, t, rr.get("title", "TOLVANE"),
                                textStyle("blue", int(ch * 0.26f)), cw / 2, ch * 0.2f,
                                int(cw * 0.8f), int(ch * 0.3f));
                     TextStyle big = textStyle("gold", int(ch * 0.5f));
                     big.outline = {140, 20, 10, 255};
                     // Wider than the preset's outline would be for small titles, and never below
                     // 2 px.
                     big.outlineWidth = std::max(2, int(ch / 30));
                     centreText(cc, t, rr.get("name", "斗地主"), big, cw / 2, ch * 0.62f,
                                int(cw * 0.95f), int(ch * 0.6f));
                     if (rr.has("fill")) c.draw(mark, 0, int(oy));
                 }},
                {"empty", [](Canvas&, const Recipe&, TextRenderer&) {}},
            };
        auto it = kKinds.find(kind);
        if (it == kKinds.end()) {
            error = r.where() + ": unknown kind '" + kind + "'";
            return false;
        }
        // The shape goes first; each extra below is painted over what came before it, so the order
        // of these blocks is also their stacking order.
        it->second(out, r, tr);
        if (r.has("emblem")) {
            // A picture of another kind placed inside this one (gift artwork on offer panels).
            Recipe e;
            e.file = r.file, e.line = r.line;
            // Rebuilds the word order that paintFrame expects: name, kind, size. The emblem passes
            // through paintFrame and not paintAny, so it must be a caption or a kind from the
            // table above.
            e.words = {r.word(0), r.get("emblem"), r.get("esize", "120x120")};
            // Attributes for the emblem carry a leading e, which is removed: ecount=9 reaches it
            // as count=9. emblem, esize, ex and ey belong to the outer frame and stay behind.
            // pressed is not handed on, so the emblem is darkened once, together with the whole
            // picture.
            for (auto& [k, v] : r.attrs)
                if (k.size() > 1 && k[0] == 'e' && k != "emblem" && k != "esize" && k != "ex" &&
                    k != "ey")
                    e.attrs[k.substr(1)] = v;
            Canvas art;
            std::string err;
            if (!paintFrame(e, tr, art, err)) {
                error = err;
                return false;
            }
            // ex and ey give the emblem's centre inside the outer frame, by default its middle.
            out.drawCentred(art, r.num("ex", w / 2.0f), r.num("ey", h / 2.0f));
        }
        if (r.has("heading")) {
            TextStyle st = textStyle(r.get("hstyle", "gold"), int(r.num("hsize", 40)));
            // A heading has this dark red outline whatever hstyle says; its width still comes from
            // the preset.
            st.outline = {140, 30, 10, 255};
            centreText(out, tr, r.get("heading"), st, w / 2.0f, r.num("hy", 56), int(w * 0.8f), h);
        }
        if (r.get("gear") == "1")
            gear(out, w / 2.0f, h / 2.0f - 1, std::min(w, h) * 0.3f, {255, 255, 255, 255});
        if (r.has("cols")) {
            // Labels spread evenly across the frame (the card counter's columns).
            std::vector<std::string> items;
            std::string all = r.get("cols");
            // Splits at each bar. p <= size keeps the piece after the last bar, even an empty one:
            // "a|" gives "a" and "". So items has at least one entry, and the division below
            // cannot be by zero.
            for (size_t p = 0, q; p <= all.size(); p = q + 1) {
                q = all.find('|', p);
                if (q == std::string::npos) q = all.size();
                items.push_back(all.substr(p, q - p));
            }
            TextStyle st = textStyle(r.get("cstyle", "gold"), int(r.num("csize", 18)));
            // cx is the margin on both sides. With w = 220, cx = 10 and four labels, each column
            // is 50 wide and the centres are at 35, 85, 135 and 185.
            float x0 = r.num("cx", 10), dx = (w - 2 * x0) / items.size(), y = r.num("cy", h * 0.3f);
            for (size_t i = 0; i < items.size(); ++i)
                centreText(out, tr, items[i], st, x0 + dx * (i + 0.5f), y, int(dx), h);
        }
        // Glyph icons (arrows, marks) and captions on top of the shape.
        if (r.has("icon")) {
            TextStyle st = textStyle(r.get("istyle", "white"), int(r.num("isize", h * 0.6f)));
            // ix and iy are offsets from the frame's middle, unlike tx and ty below, which are
            // positions in the frame.
            centreText(out, tr, r.get("icon"), st, w / 2.0f + r.num("ix", 0),
                       h / 2.0f + r.num("iy", 0), int(w * 0.9f), h);
        }
        if (!text.empty()) {
            std::string preset = r.get("style", kind == "button" ? "white" : "gold");
            TextStyle st = textStyle(preset, tsize ? tsize : int(h * 0.42f));
            // White button text takes its outline from the button's colour set, so that it suits
            // the body; another style keeps its own outline.
            if (kind == "button" && preset == "white")
                st.outline = buttonColours(r.get("color", "yellow")).text;
            // Button text is placed 2 px above the middle because the lip takes up the bottom of
            // the picture.
            float tx = r.num("tx", w / 2.0f),
                  ty = r.num("ty", h / 2.0f - (kind == "button" ? 2 : 0));
            centreText(out, tr, text, st, tx, ty, int(r.num("tw", w * 0.86f)), h);
        }
        if (r.has("lines")) {
            // Words stacked down the left side of a frame (settings rows, headed lists).
            std::string all = r.get("lines");
            std::vector<std::string> items;
            for (size_t p = 0, q; p <= all.size(); p = q + 1) {
                q = all.find('|', p);
                if (q == std::string::npos) q = all.size();
                items.push_back(all.substr(p, q - p));
            }
            TextStyle st = textStyle(r.get("lstyle", "brown"), int(r.num("lsize", 28)));
            // By default the words divide the height evenly: three on 400 px stand at 100, 200 and
            // 300. lx is the centre of each word, not its left edge, and they are not shrunk to
            // fit.
            float x = r.num("lx", 70), y0 = r.num("ly", h / (items.size() + 1.0f)),
                  dy = r.num("ldy", h / (items.size() + 1.0f));
            for (size_t i = 0; i < items.size(); ++i)
                out.drawCentred(tr.render(items[i], st), x, y0 + dy * i);
        }
    }
    // Done after all painting, so text and emblem darken along with the shape. Captions pass
    // through here too.
    if (r.get("pressed") == "1") out.tint(0.78f);
    if (r.has("opacity")) out.fade(r.num("opacity", 1));
    return true;
}

}  // namespace assetgen
