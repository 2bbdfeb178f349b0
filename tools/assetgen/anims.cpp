// Skeletal animations: ani/<name>/skeleton.xml, texture.xml and texture.png.
// Recipe lines: "skeleton NAME", "frame FRAME KIND WxH ...", "animation NAME DURATION loop=N",
// "bone NAME FRAME z=.. parent=..", "key T x= y= s= sx= sy= rot= alpha=" (unset values carry over
// from the bone's previous key).
#include <iomanip>
#include <map>
#include <sstream>

#include "generate.h"
#include "sheet.h"

namespace assetgen {

namespace {

// A bone's first key starts from these defaults and each later one from a copy of the key before
// it, so a new field needs a neutral default here as well as a reading step in parse and an
// attribute in the XML.
struct Key {
    float t = 0, x = 0, y = 0, sx = 1, sy = 1, rot = 0, alpha = 255;
};
struct Bone {
    std::string name, frame, parent;
    int z = 0;
    std::vector<Key> keys;
};
struct Animation {
    std::string name;
    float duration = 1;
    int loop = 0;
    std::vector<Bone> bones;
};
// Each frame recipe is kept unpainted, with its leading "frame" word removed; generateAnimations
// paints it later.
struct Skeleton {
    std::string name;
    std::vector<Recipe> frames;
    std::vector<Animation> animations;
};

// Precision counts significant digits, not decimals: 123.456 becomes "123.5", 0.33333 becomes
// "0.3333", and 12346 becomes "1.235e+04".
std::string num(float v) {
    std::ostringstream s;
    s << std::setprecision(4) << v;
    return s.str();
}

// Nesting comes from line order alone: a frame or animation joins the last skeleton, a bone the
// last animation, and a key the last bone. The first bad line stops the parse with its position in
// error, and out may then hold a partial result.
bool parse(const std::vector<Recipe>& lines, std::vector<Skeleton>& out, std::string& error) {
    for (auto& r : lines) {
        const std::string& w = r.word(0);
        auto fail = [&](const std::string& msg) {
            error = r.where() + ": " + msg;
            return false;
        };
        if (w == "skeleton") {
            out.push_back({r.word(1), {}, {}});
            continue;
        }
        if (out.empty()) return fail("expected 'skeleton' first");
        Skeleton& sk = out.back();
        if (w == "frame") {
            // Dropping the keyword moves the name to word 0 and the kind to word 1, which is where
            // the painters look for them.
            Recipe f = r;
            f.words.erase(f.words.begin());
            sk.frames.push_back(f);
        } else if (w == "animation") {
            Animation a;
            a.name = r.word(1);
            a.duration = std::strtof(r.word(2, "1").c_str(), nullptr);
            a.loop = int(r.num("loop", 1));
            sk.animations.push_back(a);
        } else if (w == "bone") {
            if (sk.animations.empty()) return fail("bone outside an animation");
            Bone b;
            b.name = r.word(1), b.frame = r.word(2), b.parent = r.get("parent");
            b.z = int(r.num("z", 0));
            sk.animations.back().bones.push_back(b);
        } else if (w == "key") {
            if (sk.animations.empty() || sk.animations.back().bones.empty())
                return fail("key outside a bone");
            Bone& b = sk.animations.back().bones.back();
            // With "key 0 x=10" followed by "key 0.5 y=4", the second key ends up with x 10 and y
            // 4.
            Key k = b.keys.empty() ? Key{} : b.keys.back();
            // Time is not carried over: a key without one reads as 0, which fails the order check
            // once an earlier key is past 0.
            k.t = std::strtof(r.word(1, "0").c_str(), nullptr);
            // Equal times pass, so two keys may share one moment.
            if (!b.keys.empty() && k.t < b.keys.back().t) return fail("keys must be sorted by t");
            k.x = r.num("x", k.x), k.y = r.num("y", k.y);
            // The uniform scale comes first so that sx or sy on the same line can override one
            // axis: "s=2 sy=1" gives 2 and 1.
            if (r.has("s")) k.sx = k.sy = r.num("s", 1);
            k.sx = r.num("sx", k.sx), k.sy = r.num("sy", k.sy);
            k.rot = r.num("rot", k.rot), k.alpha = r.num("alpha", k.alpha);
            b.keys.push_back(k);
        } else {
            return fail("unknown line '" + w + "'");
        }
    }
    return true;
}

}  // namespace

bool generateAnimations(const Options& opts, TextRenderer& text, std::string& error) {
    std::vector<Recipe> lines;
    if (!readRecipes(opts.recipes + "/ani/animations.txt", lines, error)) return false;
    std::vector<Skeleton> skeletons;
    if (!parse(lines, skeletons, error)) return false;
    std::vector<Frame> shown;
    for (auto& sk : skeletons) {
        std::string dir = opts.out + "/ani/" + sk.name;
        if (!makeDirs(dir)) {
            error = "cannot create " + dir;
            return false;
        }
        std::vector<Frame> frames;
        // Names painted for this skeleton only; its bones cannot use a frame of another skeleton.
        std::map<std::string, bool> known;
        for (auto& r : sk.frames) {
            Frame f;
            f.name = r.word(0);
            if (!paintAny(r, text, f.image, error)) return false;
            known[f.name] = true;
            frames.push_back(std::move(f));
        }
        int w = 0, h = 0;
        // Packing must come before drawing and the atlas text, since both read each frame's x and
        // y.
        if (!packSheet(frames, w, h)) {
            error = sk.name + ": texture too large";
            return false;
        }
        Canvas page(w, h);
        for (auto& f : frames) page.draw(f.image, f.x, f.y);
        if (!page.savePng(dir + "/texture.png")) {
            error = "cannot write " + dir + "/texture.png";
            return false;
        }
        // Both XML texts are built in memory and written after the last bone is checked, so an
        // unknown frame leaves neither file newly written, although texture.png is already on
        // disk.
        std::ostringstream tex;
        tex << "<atlas image=\"texture.png\">\n";
        for (auto& f : frames)
            tex << "  <frame name=\"" << xmlEscape(f.name) << "\" x=\"" << f.x << "\" y=\"" << f.y
                << "\" w=\"" << f.image.width() << "\" h=\"" << f.image.height()
                << "\" ax=\"0.5\" ay=\"0.5\"/>\n";
        tex << "</atlas>\n";
        std::ostringstream skel;
        skel << "<skeleton name=\"" << xmlEscape(sk.name) << "\" version=\"1\">\n";
        for (auto& a : sk.animations) {
            skel << "  <animation name=\"" << xmlEscape(a.name) << "\" duration=\""
                 << num(a.duration) << "\" loop=\"" << a.loop << "\">\n";
            for (auto& b : a.bones) {
                if (!known.count(b.frame)) {
                    error = sk.name + "/" + a.name + ": bone " + b.name + " uses unknown frame " +
                            b.frame;
                    return false;
                }
                skel << "    <bone name=\"" << xmlEscape(b.name) << "\" frame=\""
                     << xmlEscape(b.frame) << "\" parent=\"" << xmlEscape(b.parent) << "\" z=\""
                     << b.z << "\">\n";
                for (auto& k : b.keys)
                    skel << "      <key t=\"" << num(k.t) << "\" x=\"" << num(k.x) << "\" y=\""
                         << num(k.y) << "\" sx=\"" << num(k.sx) << "\" sy=\"" << num(k.sy)
                         << "\" rot=\"" << num(k.rot) << "\" alpha=\"" << num(k.alpha) << "\"/>\n";
                skel << "    </bone>\n";
            }
            skel << "  </animation>\n";
        }
        skel << "</skeleton>\n";
        // If texture.xml fails, skeleton.xml is not attempted.
        if (!writeFile(dir + "/texture.xml", tex.str()) ||
            !writeFile(dir + "/skeleton.xml", skel.str())) {
            error = "cannot write " + dir;
            return false;
        }
        // Copies the images, because frames ends with this pass while the contact sheet needs the
        // frames of every skeleton.
        for (auto& f : frames) shown.push_back(f);
    }
    // The contact sheet is optional, and its outcome does not change the return value.
    if (!opts.contact.empty() && makeDirs(opts.contact))
        writeContactSheet(opts.contact + "/animations.png", "animation textures", shown, text);
    return true;
}

}  // namespace assetgen
