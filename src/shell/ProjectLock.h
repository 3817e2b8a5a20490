#pragma once

#include <QString>
#include <memory>

class QLockFile;

// Marks a project as open in this process, so that a second Tarnwell on the same
// project can warn. The marker lives in the user's runtime folder (never in the
// project folder, which is under version control), named by a digest of the
// project's canonical path; a marker left by a process that no longer runs counts
// as absent.
class ProjectLock
{
public:
    ProjectLock();
    ~ProjectLock();
    ProjectLock(const ProjectLock &) = delete;
    ProjectLock &operator=(const ProjectLock &) = delete;

    // Takes the marker of root; false when a running process holds it.
    bool tryLock(const QString &root);
    void unlock();
    bool isLocked() const;
    // The holder of root's marker ("process 1234 on host"), empty when unknown.
    static QString holder(const QString &root);
    // Where the markers live; tests may point it elsewhere.
    static QString markerFolder();
    static void setMarkerFolder(const QString &folder);
    static QString markerFile(const QString &root);

private:
    std::unique_ptr<QLockFile> m_lock;
};
