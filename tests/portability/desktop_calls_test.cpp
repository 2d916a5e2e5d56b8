// The phone build shares every source file with the desktop one, so a call that only a desktop has
// (a child process, an X display, a desktop GL profile, a home folder) must stay inside
// engine/platform, where the phone build swaps it out. This scans the game and engine sources for
// such calls, with comments removed so that prose about them does not count.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Rule {
    const char* needle;  // a plain word every match contains: lines without it skip the regex
    const char* pattern;
    const char* why;
    std::regex re{pattern};
    Rule(const char* n, const char* p, const char* w) : needle(n), pattern(p), why(w) {}
};

// Each of these is missing, inert or wrong inside an Android app.
const std::vector<Rule>& rules() {
    static const std::vector<Rule> r = {
        // A call with an argument, not a member named system().
        {"system", R"re((\bstd::system|(^|[=(,;!&|{]\s*|\breturn\s+)(::)?system)\s*\(\s*[^)\s])re",
         "starts a shell: an app has none"},
        {"popen", R"re(\bpopen\s*\()re", "starts a shell: an app has none"},
        {"fork", R"re(\bv?fork\s*\()re", "starts a process: an app is one process started by the system"},
        {"exec", R"re(\b(execv|execvp|execve|execl|execlp)\s*\()re", "starts a process: an app is one process started by the system"},
        {"posix_spawn", R"re(\bposix_spawnp?\s*\()re", "starts a process: an app is one process started by the system"},
        {"waitpid", R"re(\bwaitpid\s*\()re", "waits for a child process: an app has none"},
        {"include", R"re(#\s*include\s*[<"](X11/|GL/glx|GL/gl\.h|GL/glew|GLFW/|wayland-))re", "a desktop display or GL header"},
        {"X", R"re(\b(XOpenDisplay|glXGetProcAddress\w*|glXMakeCurrent)\b)re", "a desktop display call"},
        {"PROFILE_", R"re(SDL_GL_CONTEXT_PROFILE_(CORE|COMPATIBILITY))re", "a desktop GL profile: phones give OpenGL ES only"},
        {"#version", R"re(#version\s+(1[0-9]0|3[3-9]0|4[0-6]0)\b)re", "desktop GLSL: phone shaders are \"#version 300 es\""},
        {"gl", R"re(\b(glPolygonMode|glBegin|glEnd|glMapBuffer|glGetTexImage|glDrawBuffer|glClearDepth|glTexImage1D)\s*\()re",
         "not in OpenGL ES 3.0"},
        {"GL_QUADS", R"re(\bGL_QUADS\b)re", "not in OpenGL ES 3.0"},
        {"getenv", R"re(getenv\s*\(\s*"(HOME|USER|XDG_\w*|DISPLAY|WAYLAND_DISPLAY)")re", "a desktop session variable"},
        {"/", R"re("(/tmp/|/home/|~/))re", "a desktop path: an app writes only to its own folders"},
        {"temp_directory_path", R"re(\btemp_directory_path\s*\()re", "a desktop temp folder: an app writes only to its own folders"},
        {"SDL_GetBasePath", R"re(\bSDL_GetBasePath\s*\()re", "no program folder on a phone: content is read through SDL's file layer"},
        {"SDL_", R"re(\b(SDL_SetRelativeMouseMode|SDL_ShowCursor|SDL_WarpMouse\w*|SDL_CaptureMouse|SDL_SetWindowGrab|SDL_OpenURL)\s*\()re",
         "a pointer or desktop service: behind engine/platform so the phone build can swap it"},
    };
    return r;
}

// Blanks out // and /* */ comments, keeping string and character literals (shader text and
// environment names live in strings) and line breaks (so line numbers stay right).
std::string withoutComments(const std::string& src) {
    std::string out;
    out.reserve(src.size());
    enum { Code, Line, Block, Str, Chr } state = Code;
    for (size_t i = 0; i < src.size(); ++i) {
        const char c = src[i];
        const char next = i + 1 < src.size() ? src[i + 1] : '\0';
        switch (state) {
        case Code:
            if (c == '/' && next == '/') { state = Line; out += ' '; continue; }
            if (c == '/' && next == '*') { state = Block; out += ' '; ++i; out += ' '; continue; }
            if (c == 'R' && next == '"') {
                // Raw string: copy through to its closing delimiter untouched.
                const size_t open = src.find('(', i + 2);
                if (open != std::string::npos) {
                    const std::string close = ")" + src.substr(i + 2, open - i - 2) + "\"";
                    const size_t end = src.find(close, open);
                    const size_t stop = end == std::string::npos ? src.size() : end + close.size();
                    out.append(src, i, stop - i);
                    i = stop - 1;
                    continue;
                }
            }
            if (c == '"') state = Str;
            if (c == '\'') state = Chr;
            out += c;
            break;
        case Line:
            if (c == '\n') { state = Code; out += c; } else out += ' ';
            break;
        case Block:
            if (c == '*' && next == '/') { state = Code; out += "  "; ++i; }
            else out += c == '\n' ? '\n' : ' ';
            break;
        case Str:
        case Chr:
            out += c;
            if (c == '\\' && next != '\0') { out += next; ++i; }
            else if ((state == Str && c == '"') || (state == Chr && c == '\'')) state = Code;
            break;
        }
    }
    return out;
}

// "file:line: text (why)" for every hit in one source text.
std::vector<std::string> findDesktopCalls(const std::string& name, const std::string& src) {
    std::vector<std::string> hits;
    std::istringstream lines(withoutComments(src));
    std::string line;
    for (int n = 1; std::getline(lines, line); ++n)
        for (const Rule& r : rules())
            if (line.find(r.needle) != std::string::npos && std::regex_search(line, r.re))
                hits.push_back(name + ":" + std::to_string(n) + ": " + line + "  (" + r.why + ")");
    return hits;
}

// What ships in the game: the engine, the kits, the game folders and the app. Tests, tools and
// benchmarks run only on the build machine.
const char* const kShippedFolders[] = {"engine", "kits", "race", "frontend", "ads", "vehicles", "creatures",
                                       "events", "combat", "utility", "frogs", "demo", "app"};

TEST(DesktopCalls, NoneOutsideThePlatformFolder) {
    const fs::path root = CR_SOURCE_DIR;
    const fs::path platform = root / "engine" / "platform";
    std::vector<std::string> hits;
    int scanned = 0;
    for (const char* folder : kShippedFolders) {
        if (!fs::exists(root / folder)) continue;
        for (const auto& e : fs::recursive_directory_iterator(root / folder)) {
            const fs::path& p = e.path();
            const std::string ext = p.extension().string();
            if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h" && ext != ".hpp" && ext != ".inl")) continue;
            const auto rel = fs::relative(p, platform);
            if (!rel.empty() && *rel.begin() != "..") continue;  // inside engine/platform
            std::ifstream in(p, std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            ++scanned;
            for (auto& h : findDesktopCalls(fs::relative(p, root).string(), text.str())) hits.push_back(h);
        }
    }
    EXPECT_GT(scanned, 100) << "the scan found too few sources under " << root;
    std::string all;
    for (const auto& h : hits) all += h + "\n";
    EXPECT_TRUE(hits.empty()) << "desktop-only calls outside engine/platform:\n" << all;
}

TEST(DesktopCalls, TheScanFindsCallsAndIgnoresComments) {
    const std::string src =
        "// std::system(\"ls\") in a comment does not count\n"
        "/* neither does fork() here */\n"
        "int a = std::system(\"ls\");\n"
        "const char* s = \"#version 330 core\";\n"
        "const char* t = \"#version 300 es\";\n"
        "const char* h = getenv(\"HOME\");\n"
        "const char* r = R\"(// not a comment)\"; pid_t p = fork();\n"
        "SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);\n"
        "#include <GL/gl.h>\n"
        "template <class T> T* system() const { return nullptr; }\n";
    const auto hits = findDesktopCalls("x.cpp", src);
    ASSERT_EQ(hits.size(), 5u) << "a member function named system() is not the C library's";
    EXPECT_EQ(hits[0].rfind("x.cpp:3:", 0), 0u);
    EXPECT_EQ(hits[1].rfind("x.cpp:4:", 0), 0u);
    EXPECT_EQ(hits[2].rfind("x.cpp:6:", 0), 0u);
    EXPECT_EQ(hits[3].rfind("x.cpp:7:", 0), 0u);
    EXPECT_EQ(hits[4].rfind("x.cpp:9:", 0), 0u);
}

}  // namespace
