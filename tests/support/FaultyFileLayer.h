// The SQL engine's default file layer, wrapped while the object lives, so that a test can
// make any operation that may fail do so, as a failing device or another program would: a
// write, a truncation or a sync fails with an I/O error, an open cannot open, a delete
// fails, and a lock is refused as busy (and stays refused, as by another program holding
// the file, until the engine lets go of the lock it has). Files without a name (the
// engine's temporary files) are left alone.
#pragma once

#include <sqlite3.h>

#include <functional>
#include <map>
#include <string>
#include <string_view>

class FaultyFileLayer {
public:
    enum class Operation { Open, Write, Truncate, Sync, Lock, Delete };
    // Asked before each operation on a named file (its host path; the bytes of a write):
    // true makes the operation fail.
    using Fault = std::function<bool(Operation, const std::string& path, std::string_view bytes)>;

    explicit FaultyFileLayer(Fault fault) : fault_(std::move(fault))
    {
        self_ = this;
        real_ = sqlite3_vfs_find(nullptr);
        shim_ = *real_;
        shim_.zName = "vendaro-faulty-files";
        shim_.xOpen = &Open;
        shim_.xDelete = &Delete;
        sqlite3_vfs_register(&shim_, 1);
    }
    ~FaultyFileLayer()
    {
        sqlite3_vfs_unregister(&shim_);
        sqlite3_vfs_register(real_, 1);
        self_ = nullptr;
    }
    FaultyFileLayer(const FaultyFileLayer&) = delete;
    FaultyFileLayer& operator=(const FaultyFileLayer&) = delete;

private:
    struct Watched {
        const sqlite3_io_methods* methods; // the engine's own
        std::string path;
        bool refusingLocks = false; // a refused lock stays refused until the engine unlocks
    };

    static bool Fails(Operation operation, const std::string& path, std::string_view bytes = {})
    {
        return self_->fault_(operation, path, bytes);
    }

    static int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags)
    {
        FaultyFileLayer& me = *self_;
        if (name && Fails(Operation::Open, name)) {
            file->pMethods = nullptr;
            return SQLITE_CANTOPEN;
        }
        const int rc = me.real_->xOpen(me.real_, name, file, flags, outFlags);
        if (rc != SQLITE_OK || !file->pMethods || !name)
            return rc;
        // Database files and journals may use different method tables: each gets a copy
        // with the hooks.
        const sqlite3_io_methods* original = file->pMethods;
        auto [copy, added] = me.copies_.try_emplace(original, *original);
        if (added) {
            copy->second.xWrite = &Write;
            copy->second.xTruncate = &Truncate;
            copy->second.xSync = &Sync;
            copy->second.xLock = &Lock;
            copy->second.xUnlock = &Unlock;
            copy->second.xClose = &Close;
        }
        file->pMethods = &copy->second;
        me.files_[file] = Watched{original, name};
        return rc;
    }

    static int Delete(sqlite3_vfs*, const char* name, int syncDirectory)
    {
        FaultyFileLayer& me = *self_;
        if (name && Fails(Operation::Delete, name))
            return SQLITE_IOERR_DELETE;
        return me.real_->xDelete(me.real_, name, syncDirectory);
    }

    static Watched& Of(sqlite3_file* file) { return self_->files_.at(file); }

    static int Write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset)
    {
        const Watched& watched = Of(file);
        if (Fails(Operation::Write, watched.path,
                  std::string_view(static_cast<const char*>(data), static_cast<std::size_t>(amount))))
            return SQLITE_IOERR_WRITE;
        return watched.methods->xWrite(file, data, amount, offset);
    }

    static int Truncate(sqlite3_file* file, sqlite3_int64 size)
    {
        const Watched& watched = Of(file);
        if (Fails(Operation::Truncate, watched.path))
            return SQLITE_IOERR_TRUNCATE;
        return watched.methods->xTruncate(file, size);
    }

    static int Sync(sqlite3_file* file, int flags)
    {
        const Watched& watched = Of(file);
        if (Fails(Operation::Sync, watched.path))
            return SQLITE_IOERR_FSYNC;
        // The tests never cut the power: what reaches the device is of no interest, and
        // waiting for it would make a run of many faults slow.
        (void)flags;
        return SQLITE_OK;
    }

    static int Lock(sqlite3_file* file, int level)
    {
        Watched& watched = Of(file);
        if (watched.refusingLocks || Fails(Operation::Lock, watched.path)) {
            watched.refusingLocks = true;
            return SQLITE_BUSY;
        }
        return watched.methods->xLock(file, level);
    }

    static int Unlock(sqlite3_file* file, int level)
    {
        Watched& watched = Of(file);
        watched.refusingLocks = false;
        return watched.methods->xUnlock(file, level);
    }

    static int Close(sqlite3_file* file)
    {
        FaultyFileLayer& me = *self_;
        const sqlite3_io_methods* original = me.files_.at(file).methods;
        me.files_.erase(file);
        return original->xClose(file);
    }

    static inline FaultyFileLayer* self_ = nullptr;
    Fault fault_;
    sqlite3_vfs* real_ = nullptr;
    sqlite3_vfs shim_{};
    std::map<const sqlite3_io_methods*, sqlite3_io_methods> copies_;
    std::map<sqlite3_file*, Watched> files_;
};
