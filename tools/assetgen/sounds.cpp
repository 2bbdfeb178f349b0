// Voices (espeak-ng, Mandarin), effects and music (sox), encoded with lame and stored with every
// byte complemented, which is how the game's sound service expects to find them.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <sstream>
#include <thread>

#include "generate.h"

// POSIX leaves this declaration to the program. Passing it to the spawn call gives the tools the
// same environment as this process.
extern char** environ;

namespace assetgen {

namespace {

// Everything needed for one output file. Workers take whole jobs, and a job's steps depend on each
// other's scratch files, so they must stay in order within it.
struct Job {
    std::string target;                           // final scrambled file
    std::vector<std::vector<std::string>> steps;  // commands run in order
    std::string wav, mp3;                         // scratch files, removed afterwards
};

// Runs argv without a shell (recipe text never reaches one); true on exit status 0.
bool run(const std::vector<std::string>& argv) {
    // The spawn call wants non-const pointers and a null at the end. They borrow the strings in
    // argv, which outlives the call.
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    // Only standard output is silenced; what a tool prints to standard error still reaches the
    // user.
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, args[0], &fa, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return false;
    // A tool killed by a signal counts as failed, just like one with a non-zero exit status.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Each byte b becomes 255 - b, so 0x49 turns into 0xB6 and a second pass restores it. An empty
// input is treated as a failure, not as a silent sound.
bool scramble(const std::string& from, const std::string& to) {
    std::string bytes;
    if (!readFile(from, bytes) || bytes.empty()) return false;
    for (char& b : bytes) b = char(255 - static_cast<unsigned char>(b));
    return writeFile(to, bytes);
}

std::vector<std::string> split(const std::string& s) {
    std::vector<std::string> out;
    std::stringstream ss(s);
    std::string w;
    while (ss >> w) out.push_back(w);
    return out;
}

}  // namespace

// Builds the complete job list first, so a malformed recipe is reported before any tool has run.
// Then a pool of threads works through the list, and the scratch folder is cleared once they have
// all finished.
bool generateSounds(const Options& opts, std::string& error) {
    std::string root = opts.out + "/sound", work = root + "/.work";
    for (auto d : {root, root + "/boy", root + "/grils", work})
        if (!makeDirs(d)) {
            error = "cannot create " + d;
            return false;
        }
    std::vector<Job> jobs;
    // Reads the scratch paths at the moment it is called, so wav and mp3 must be set in the job
    // beforehand. The flags ask for mono at 64 kbit/s.
    auto lame = [&](const Job& j) {
        return std::vector<std::string>{
            opts.lame, "--quiet", "--noreplaygain", "-m", "m", "-b", "64", j.wav, j.mp3};
    };
    std::vector<Recipe> voices, effects;
    if (!readRecipes(opts.recipes + "/sound/voices.txt", voices, error)) return false;
    if (!readRecipes(opts.recipes + "/sound/effects.txt", effects, error)) return false;
    for (auto& v : voices) {
        // A text containing blanks has to be quoted in the recipe to count as a single word.
        if (v.words.size() != 2) {
            error = v.where() + ": expected 'NAME TEXT'";
            return false;
        }
        for (int male = 0; male < 2; ++male) {
            Job j;
            std::string name = (male ? "men" : "women") + v.word(0);
            j.target = root + (male ? "/boy/" : "/grils/") + name + ".mp3";
            j.wav = work + "/" + name + ".wav", j.mp3 = work + "/" + name + ".mp3";
            // Slightly slower than the default so short calls stay clear at the table.
            j.steps.push_back({opts.espeak, "-v", male ? "cmn+m3" : "cmn+f3", "-s", "150", "-p",
                               male ? "40" : "60", "-w", j.wav, v.word(1)});
            j.steps.push_back(lame(j));
            jobs.push_back(j);
        }
    }
    for (auto& e : effects) {
        Job j;
        // The kind comes first in these lines and the name second. The name is used as the
        // complete output file name, with no extension added to the target.
        std::string name = e.word(1);
        j.target = root + "/" + name;
        j.wav = work + "/" + name + ".wav", j.mp3 = work + "/" + name + ".tmp.mp3";
        // There is no input file (-n); the sound comes from the effects that follow. -R and -D
        // keep the random numbers repeatable and switch dithering off, so equal recipes give equal
        // samples. The format flags describe the output, so its path has to be appended directly
        // after them.
        const std::vector<std::string> sox = {opts.sox, "-V1", "-R", "-D", "-n", "-r",
                                              "22050",  "-c",  "1",  "-b", "16"};
        if (e.word(0) == "effect") {
            std::vector<std::string> cmd = sox;
            cmd.push_back(j.wav);
            for (size_t i = 2; i < e.words.size(); ++i) cmd.push_back(e.words[i]);
            j.steps.push_back(cmd);
        } else if (e.word(0) == "music") {
            // A melody and a bass line of equal beats ("-" rests), mixed and repeated.
            std::string beat = e.get("beat", "0.25");
            std::vector<std::string> parts;
            for (const char* voice : {"melody", "bass"}) {
                std::vector<std::string> cmd = sox;
                std::string part = work + "/" + name + "." + voice + ".wav";
                cmd.push_back(part);
                bool first = true;
                for (auto& note : split(e.get(voice))) {
                    // A colon ends one sox effects chain and starts the next, whose sound follows
                    // in the same file. "C4 - E4" with a beat of 0.25 gives three chains and 0.75
                    // seconds.
                    if (!first) cmd.push_back(":");
                    first = false;
                    // A rest is a muted tone of one beat, which keeps melody and bass aligned.
                    if (note == "-")
                        cmd.insert(cmd.end(), {"synth", beat, "sine", "0", "vol", "0"});
                    else
                        cmd.insert(cmd.end(), {"synth", beat,
                                               e.get(std::string(voice) + "wave", "pluck"), note});
                }
                // A voice without notes produces no file and must not be listed as an input of the
                // mix.
                if (first) continue;
                j.steps.push_back(cmd);
                parts.push_back(part);
            }
            std::vector<std::string> mix = {opts.sox, "-V1", "-R", "-D", "-m"};
            mix.insert(mix.end(), parts.begin(), parts.end());
            mix.insert(mix.end(), {j.wav, "gain", "-n", "-4", "repeat", e.get("repeat", "0")});
            // Mixing needs at least two inputs, so with a single part the "-m" at index 4 is
            // dropped. Adding flags before it means changing this index.
            if (parts.size() == 1) mix.erase(mix.begin() + 4);
            j.steps.push_back(mix);
        } else {
            error = e.where() + ": expected 'effect' or 'music'";
            return false;
        }
        j.steps.push_back(lame(j));
        jobs.push_back(j);
    }
    // The counter hands each index to exactly one thread. The job list no longer changes from here
    // on and is read without a lock; only the error text needs the mutex.
    std::atomic<size_t> next{0};
    std::mutex mu;
    std::string firstError;
    auto worker = [&] {
        for (size_t i; (i = next++) < jobs.size();) {
            const Job& j = jobs[i];
            bool ok = true;
            for (auto& step : j.steps)
                if (!(ok = run(step))) {
                    std::lock_guard<std::mutex> lock(mu);
                    // Only the first error is kept. The other jobs carry on regardless.
                    if (firstError.empty()) firstError = "failed: " + step[0] + " for " + j.target;
                    break;
                }
            // The target is written only when every step has succeeded.
            if (ok && !scramble(j.mp3, j.target)) {
                std::lock_guard<std::mutex> lock(mu);
                if (firstError.empty()) firstError = "cannot scramble " + j.target;
            }
        }
    };
    std::vector<std::thread> pool;
    // At least one worker runs, even when the option is zero or negative.
    for (int t = 0; t < std::max(1, opts.jobs); ++t) pool.emplace_back(worker);
    for (auto& t : pool) t.join();
    // Scratch files go; the folder is ours alone.
    for (auto& f : listFiles(work, "")) std::remove((work + "/" + f).c_str());
    // rmdir removes only an empty folder, hence the sweep before it, which also catches the music
    // parts that no job lists.
    rmdir(work.c_str());
    if (!firstError.empty()) {
        error = firstError;
        return false;
    }
    return true;
}

}  // namespace assetgen
