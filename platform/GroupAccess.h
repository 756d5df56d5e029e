#pragma once
// Files shared by the users of one suite through a group of the operating system: folders that
// every member writes into (new files take the folder's group), files that every member reads or
// writes, and nothing for anyone outside the group.

#include <QString>

namespace lp {

enum class GroupAccess {
    Read,       // read by the group (and run, for a program)
    ReadWrite,  // read and written by the group; folders: members create files in it
};

// True when a group of that name exists on this machine.
bool groupExists(const QString& group);
// The name of the current user's primary group (empty when it cannot be found).
QString primaryGroup();
// True when the current user is a member of the group (primary or supplementary).
bool memberOfGroup(const QString& group);

// Gives the file or folder to the group with the access asked; others get nothing. A folder also
// gets the set-group-id bit, so that what is created in it belongs to the group. An executable
// file keeps its execute bits for owner and group. False (with the reason) when the group does not
// exist or the path cannot be changed.
bool shareWithGroup(const QString& path, const QString& group, GroupAccess access, QString* reason = nullptr);

// The ownership and permission bits of a file or folder, as the checks of a suite read them.
struct AccessBits {
    bool exists = false;
    bool folder = false;
    QString owner;
    QString group;
    bool groupRead = false;
    bool groupWrite = false;
    bool otherRead = false;
    bool otherWrite = false;
    bool setGroupId = false;
};
AccessBits accessBits(const QString& path);

} // namespace lp
