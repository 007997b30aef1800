#pragma once
// A disk that stops taking writes, for the store's fault tests: an SQLite VFS over the default one,
// made the default while it lives, that passes everything through until Refuse() is called. From
// then on every write and every growth of a -shm index fails the way a full (or failing) disk makes
// the real one fail, with the errno the real one would leave behind. Reads keep working.
//
//     FaultVfs disk;
//     auto store = KeyValueStore::Open(file);   // through the VFS
//     disk.Refuse(SQLITE_FULL, ENOSPC);          // the disk is full from here on
//
// Files opened before it was made keep their VFS; open the store afterwards.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <cstring>
#include <string>

namespace engine::storage_test {

class FaultVfs {
public:
    FaultVfs() {
        base = sqlite3_vfs_find(nullptr);
        vfs = *base;
        vfs.zName = "cardrive-fault";
        vfs.szOsFile = static_cast<int>(sizeof(File)) + base->szOsFile;
        vfs.pAppData = this;
        vfs.xOpen = &FaultVfs::Open;
        vfs.xGetLastError = &FaultVfs::GetLastError;
        if (sqlite3_vfs_register(&vfs, 1) != SQLITE_OK) ADD_FAILURE() << "cannot register the fault VFS";
        Current() = this;
    }
    ~FaultVfs() {
        sqlite3_vfs_unregister(&vfs);
        sqlite3_vfs_register(base, 1);
        Current() = nullptr;
    }
    FaultVfs(const FaultVfs&) = delete;
    FaultVfs& operator=(const FaultVfs&) = delete;

    // Fails writes from now on with `code` (SQLITE_FULL, SQLITE_IOERR_WRITE, ...) and `sysErrno`.
    void Refuse(int code, int sysErrno) {
        refuseCode = code;
        refuseErrno = sysErrno;
    }
    // Takes writes again.
    void Accept() { refuseCode = SQLITE_OK; }
    // Writes refused so far.
    int refused() const { return refusedCount; }

private:
    // The VFS's file: our methods in front, the default VFS's file right behind it.
    struct File {
        sqlite3_file header;
        sqlite3_file* real;
        std::string* name;  // the path it was opened with, for the -shm size check
    };

    static FaultVfs*& Current() {
        static FaultVfs* current = nullptr;
        return current;
    }
    static FaultVfs& Self(sqlite3_vfs* v) { return *static_cast<FaultVfs*>(v->pAppData); }
    static File& Of(sqlite3_file* f) { return *reinterpret_cast<File*>(f); }
    static sqlite3_file* Real(sqlite3_file* f) { return Of(f).real; }

    bool Refusing() {
        if (refuseCode == SQLITE_OK) return false;
        ++refusedCount;
        lastRefusal = true;
        return true;
    }

    static int Open(sqlite3_vfs* v, const char* name, sqlite3_file* f, int flags, int* outFlags) {
        FaultVfs& self = Self(v);
        File& file = Of(f);
        file.real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(f) + sizeof(File));
        file.name = new std::string(name ? name : "");
        file.header.pMethods = nullptr;
        const int rc = self.base->xOpen(self.base, name, file.real, flags, outFlags);
        if (file.real->pMethods == nullptr) {
            delete file.name;
            return rc;
        }
        self.methods = *file.real->pMethods;
        self.methods.xClose = &FaultVfs::Close;
        self.methods.xWrite = &FaultVfs::Write;
        self.methods.xTruncate = &FaultVfs::Truncate;
        self.methods.xRead = &FaultVfs::Read;
        self.methods.xSync = &FaultVfs::Sync;
        self.methods.xFileSize = &FaultVfs::FileSize;
        self.methods.xLock = &FaultVfs::Lock;
        self.methods.xUnlock = &FaultVfs::Unlock;
        self.methods.xCheckReservedLock = &FaultVfs::CheckReservedLock;
        self.methods.xFileControl = &FaultVfs::FileControl;
        self.methods.xSectorSize = &FaultVfs::SectorSize;
        self.methods.xDeviceCharacteristics = &FaultVfs::DeviceCharacteristics;
        if (self.methods.iVersion >= 2) {
            self.methods.xShmMap = &FaultVfs::ShmMap;
            self.methods.xShmLock = &FaultVfs::ShmLock;
            self.methods.xShmBarrier = &FaultVfs::ShmBarrier;
            self.methods.xShmUnmap = &FaultVfs::ShmUnmap;
        }
        if (self.methods.iVersion >= 3) {
            self.methods.xFetch = &FaultVfs::Fetch;
            self.methods.xUnfetch = &FaultVfs::Unfetch;
        }
        file.header.pMethods = &self.methods;
        return rc;
    }

    static int GetLastError(sqlite3_vfs* v, int size, char* text) {
        FaultVfs& self = Self(v);
        if (self.lastRefusal) return self.refuseErrno;
        return self.base->xGetLastError ? self.base->xGetLastError(self.base, size, text) : 0;
    }

    static int Close(sqlite3_file* f) {
        delete Of(f).name;
        return Real(f)->pMethods->xClose(Real(f));
    }
    static int Write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
        FaultVfs* self = Current();
        if (self && self->Refusing()) return self->refuseCode;
        if (self) self->lastRefusal = false;
        return Real(f)->pMethods->xWrite(Real(f), data, amount, offset);
    }
    static int Truncate(sqlite3_file* f, sqlite3_int64 size) {
        return Real(f)->pMethods->xTruncate(Real(f), size);
    }
    static int Read(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
        return Real(f)->pMethods->xRead(Real(f), data, amount, offset);
    }
    static int Sync(sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); }
    static int FileSize(sqlite3_file* f, sqlite3_int64* size) {
        return Real(f)->pMethods->xFileSize(Real(f), size);
    }
    static int Lock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
    static int Unlock(sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); }
    static int CheckReservedLock(sqlite3_file* f, int* out) {
        return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
    }
    static int FileControl(sqlite3_file* f, int op, void* arg) {
        return Real(f)->pMethods->xFileControl(Real(f), op, arg);
    }
    static int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
    static int DeviceCharacteristics(sqlite3_file* f) {
        return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
    }
    // The default VFS grows a -shm index with writes of its own, past our xWrite; a full disk fails
    // those too, so a region beyond the file's present size is refused here.
    static int ShmMap(sqlite3_file* f, int region, int regionSize, int extend, void volatile** out) {
        FaultVfs* self = Current();
        if (self && extend && self->refuseCode != SQLITE_OK) {
            struct stat info {};
            const std::string shm = *Of(f).name + "-shm";
            const long long needed = static_cast<long long>(region + 1) * regionSize;
            if (stat(shm.c_str(), &info) != 0 || info.st_size < needed) {
                self->Refusing();
                *out = nullptr;
                return SQLITE_IOERR_SHMSIZE;
            }
        }
        return Real(f)->pMethods->xShmMap(Real(f), region, regionSize, extend, out);
    }
    static int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
        return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
    }
    static void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
    static int ShmUnmap(sqlite3_file* f, int deleteFlag) {
        return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
    }
    static int Fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
        return Real(f)->pMethods->xFetch(Real(f), offset, amount, out);
    }
    static int Unfetch(sqlite3_file* f, sqlite3_int64 offset, void* p) {
        return Real(f)->pMethods->xUnfetch(Real(f), offset, p);
    }

    sqlite3_vfs* base = nullptr;   // the default VFS before this one
    sqlite3_vfs vfs{};             // a copy of it with our xOpen
    sqlite3_io_methods methods{};  // the base file methods with ours in front
    int refuseCode = SQLITE_OK;
    int refuseErrno = 0;
    int refusedCount = 0;
    bool lastRefusal = false;  // the last write was refused, so the errno is ours
};

}  // namespace engine::storage_test
