// The recovery copies of models that the program's close at a request to
// end (SIGTERM, SIGINT, SIGHUP, the end of the desktop session) found
// changed and not saved, kept for the next interactive start on the same
// program folder, which offers them back.
//
// The copies lie in "veltrano" in the user's state folder ($XDG_STATE_HOME
// where it is an absolute path, else ~/.local/state), never in the program
// or data folders: the program folder may be an installation that nobody
// writes to, and it is shared by every user of it. That folder is made
// closed to others (0700) where it is missing, and used only where it is
// the user's own, not writable by others and no link. Each copy is an
// input file of its own, written whole (a temporary file renamed):
//   recovery-<key>-<year><month><day>-<hours><minutes><seconds>-<process>.s01
// where the key names the program folder (a hash of its absolute path), so
// that a start sees only the copies of its own program folder, and copies
// of several copies of the program (instances, worker copies, a calling
// program's automation start) never replace one another.
//
// A copy names the input file its model came from (or that it had none,
// an untitled model) in a group of its own, OriginGroup, which the input
// file's reader does not read: a copy opens as any input file, and one
// kept before copies named their file opens as it always did, naming none.
// A copy older than a later save of its file is no current state of that
// file, and says so.
//
// A start takes a copy by locking it (flock, never waited for) while it
// offers it: two starts at once never offer the same copy, and a copy that
// a start took without an answer (it ended meanwhile) is there for the next
// one. A copy is removed only by the start that holds it, and only while
// its name still names the file held.
#pragma once

#include <ctime>
#include <string>
#include <vector>

namespace recovery {

// The user's folder of the copies; "" when neither $XDG_STATE_HOME nor
// $HOME is an absolute path.
std::string UserFolder();

// The name part that ties a copy to its program folder.
std::string FolderKey(const std::string& programFolder);

// A copy kept, or why none was.
struct Kept {
    std::string path;     // the copy, when it was kept
    std::string problem;  // else why not, in a sentence
};

// The group of a copy that names the input file its model came from: one
// line, the file's absolute path (a per cent sign, a line feed and a
// carriage return in it written as %25, %0A and %0D), or none for an
// untitled model.
constexpr int OriginGroup = 4;

// Keeps the lines (an input file's) as a new copy of programFolder's in
// folder, which is made where it is missing; origin is the input file the
// model came from ("" for an untitled model), kept as an absolute path.
Kept Keep(const std::string& folder, const std::string& programFolder, const std::vector<std::string>& lines,
          const std::string& origin = "");

// The origin a copy's lines name: Named false for a copy that names none
// (kept before copies named their file).
struct Origin {
    bool named = false;
    std::string file;  // "" for an untitled model
};
Origin OriginOf(const std::vector<std::string>& lines);

// A copy taken by this start, held until the object goes.
class Offer {
public:
    Offer() = default;
    ~Offer();
    Offer(Offer&& other) noexcept;
    Offer& operator=(Offer&& other) noexcept;
    Offer(const Offer&) = delete;
    Offer& operator=(const Offer&) = delete;

    // The newest copy of programFolder's in folder that no other start
    // holds; an offer of none (Valid() false) when there is none. The
    // temporary files of writes that ended half-way are removed first.
    static Offer TakeNewest(const std::string& folder, const std::string& programFolder);

    bool Valid() const { return fd_ >= 0; }
    const std::string& Path() const { return path_; }
    // When the copy was kept, in local time ("5.3.2026 14:07").
    std::string When() const;
    // The input file the copy's model came from, as the copy names it.
    const Origin& From() const { return origin_; }
    // That file was saved after the copy was kept (its time is later than
    // the copy's): the copy is older than the file, no current state of it.
    bool OlderThanItsFile() const { return fileSaved_ != 0; }
    // When that file was saved, in local time, where OlderThanItsFile.
    std::string FileSaved() const;
    // Removes the copy (not a file put at its name since). True when it is
    // gone.
    bool Discard();

private:
    std::string path_;
    int fd_ = -1;
    std::time_t kept_ = 0;
    Origin origin_;
    std::time_t fileSaved_ = 0;  // when its file was saved after it; 0 when not
};

} // namespace recovery
