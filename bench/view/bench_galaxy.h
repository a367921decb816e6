// Galaxy files for the view's benchmarks: the generator's 25k galaxy, and a
// copy padded to the view's full 32,768 stars.
#pragma once

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace view_bench {

class GalaxyFiles {
  public:
    GalaxyFiles() {
        char pattern[] = "/tmp/orbitra-view-bench-XXXXXX";
        if (mkdtemp(pattern)) m_dir = pattern;
    }
    ~GalaxyFiles() {
        std::error_code ignored;
        if (!m_dir.empty()) std::filesystem::remove_all(m_dir, ignored);
    }
    GalaxyFiles(const GalaxyFiles&) = delete;
    GalaxyFiles& operator=(const GalaxyFiles&) = delete;

    // A fresh 25k galaxy with the star of most planets highlighted, so the
    // system statement reads a full system; null when the generator fails.
    sqlite3* Open25k() {
        const std::string file = m_dir + "/galaxy25k.db";
        if (!std::filesystem::exists(file)) {
            const std::string command = std::string(ORBITRA_BIN_DIR "/orbitra-gen 1 ") + file;
            if (m_dir.empty() || std::system(command.c_str()) != 0) return nullptr;
            Exec(file,
                 "INSERT INTO hilight SELECT p.starid FROM planets p JOIN moons m ON "
                 "m.planetid=p.planetid GROUP BY p.starid ORDER BY count(*) DESC LIMIT 1");
        }
        return Open(file);
    }

    // The 25k galaxy with 7,768 more stars: the view's capacity.
    sqlite3* OpenFull() {
        const std::string file = m_dir + "/galaxy32k.db";
        if (!std::filesystem::exists(file)) {
            sqlite3* source = Open25k();
            if (!source) return nullptr;
            sqlite3_close(source);
            std::filesystem::copy_file(m_dir + "/galaxy25k.db", file);
            Exec(file,
                 "INSERT INTO stars(name,x,y,z,class,intensity) SELECT name, -y, x, z, class, "
                 "intensity FROM stars ORDER BY starid LIMIT 7768");
        }
        return Open(file);
    }

  private:
    static sqlite3* Open(const std::string& file) {
        sqlite3* db = nullptr;
        if (sqlite3_open(file.c_str(), &db) == SQLITE_OK) return db;
        sqlite3_close(db);
        return nullptr;
    }
    static void Exec(const std::string& file, const char* sql) {
        sqlite3* db = Open(file);
        if (db) sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }

    std::string m_dir;
};

// A benchmark of `iterations` runs in real time, each given a connection to
// the 25k galaxy of `files`, which is closed after it.
template <typename Body>
void RegisterOn25k(GalaxyFiles& files, const std::string& name, int iterations,
                   benchmark::TimeUnit unit, Body body) {
    benchmark::RegisterBenchmark(name.c_str(),
                                 [&files, body](benchmark::State& state) {
                                     sqlite3* db = files.Open25k();
                                     body(state, db);
                                     sqlite3_close(db);
                                 })
        ->Iterations(iterations)
        ->Unit(unit)
        ->UseRealTime();
}

// Runs what is registered, with the options of the command line.
inline void RunRegistered(int& argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}

}  // namespace view_bench
