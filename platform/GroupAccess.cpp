/*
 * Looks up Unix groups and users, and sets or reads the group and mode bits of a path.
 * shareWithGroup resolves the group, stats the path, changes its group if needed and sets the mode
 * last; the first failure ends it, and a group already changed is not put back. accessBits reports
 * the result from a fresh stat.
 */
#include "platform/GroupAccess.h"

#include "platform/Paths.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace lp {

namespace {

QByteArray nativePath(const QString& path) { return QFile::encodeName(toNativeSeparators(path)); }

bool groupId(const QString& group, gid_t& id)
{
    const QByteArray name = group.toLocal8Bit();
    struct group entry;
    struct group* found = nullptr;
    std::vector<char> buffer(16384);
    // A name that does not exist can return 0 with found left null, so both are tested. found's
    // strings live in the local buffer, so results are copied out before returning.
    if (getgrnam_r(name.constData(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
        return false;
    id = found->gr_gid;
    return true;
}

QString groupName(gid_t id)
{
    struct group entry;
    struct group* found = nullptr;
    std::vector<char> buffer(16384);
    // An id without an entry is shown as its number: 1005 gives "1005".
    if (getgrgid_r(id, &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
        return QString::number(id);
    return QString::fromLocal8Bit(found->gr_name);
}

QString userName(uid_t id)
{
    struct passwd entry;
    struct passwd* found = nullptr;
    std::vector<char> buffer(16384);
    if (getpwuid_r(id, &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
        return QString::number(id);
    return QString::fromLocal8Bit(found->pw_name);
}

void setReason(QString* reason, const QString& text)
{
    if (reason)
        *reason = text;
}

} // namespace

bool groupExists(const QString& group)
{
    gid_t id;
    return !group.isEmpty() && groupId(group, id);
}

QString primaryGroup() { return groupName(getgid()); }

bool memberOfGroup(const QString& group)
{
    gid_t id;
    if (!groupId(group, id))
        return false;
    // The supplementary list need not contain the effective group, so the real and effective ids
    // are compared first.
    if (getgid() == id || getegid() == id)
        return true;
    // A size of 0 only asks how many groups there are.
    const int count = getgroups(0, nullptr);
    if (count <= 0)
        return false;
    std::vector<gid_t> groups(static_cast<size_t>(count));
    const int read = getgroups(count, groups.data());
    // If the second call fails, read is -1 and the loop does not run.
    for (int i = 0; i < read; ++i)
        if (groups[size_t(i)] == id)
            return true;
    return false;
}

bool shareWithGroup(const QString& path, const QString& group, GroupAccess access, QString* reason)
{
    gid_t id;
    if (!groupId(group, id)) {
        setReason(reason, QStringLiteral("il gruppo %1 non esiste").arg(group));
        return false;
    }
    const QByteArray native = nativePath(path);
    struct stat info;
    if (stat(native.constData(), &info) != 0) {
        setReason(reason, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    // An owner of -1 leaves the owner unchanged. With the group already right, chown is skipped
    // and only chmod has to succeed.
    if (info.st_gid != id && chown(native.constData(), uid_t(-1), id) != 0) {
        setReason(reason, QStringLiteral("impossibile dare %1 al gruppo %2: %3")
                              .arg(path, group, QString::fromLocal8Bit(std::strerror(errno))));
        return false;
    }
    // Built from nothing rather than from the old bits, so access for others is dropped. Folders
    // end as 2750 or, with ReadWrite, 2770; files as 640 or 660, and as 750 or 770 when the owner
    // could execute them.
    mode_t mode = S_IRUSR | S_IWUSR | S_IRGRP;
    if (S_ISDIR(info.st_mode)) {
        mode |= S_IXUSR | S_IXGRP | S_ISGID;
        if (access == GroupAccess::ReadWrite)
            mode |= S_IWGRP;
    } else {
        if (access == GroupAccess::ReadWrite)
            mode |= S_IWGRP;
        if (info.st_mode & S_IXUSR)
            mode |= S_IXUSR | S_IXGRP;
    }
    if (chmod(native.constData(), mode) != 0) {
        setReason(reason, QStringLiteral("impossibile cambiare i permessi di %1: %2")
                              .arg(path, QString::fromLocal8Bit(std::strerror(errno))));
        return false;
    }
    return true;
}

AccessBits accessBits(const QString& path)
{
    AccessBits bits;
    struct stat info;
    // On failure the defaults stand: exists is false and the names are empty.
    if (stat(nativePath(path).constData(), &info) != 0)
        return bits;
    bits.exists = true;
    bits.folder = S_ISDIR(info.st_mode);
    bits.owner = userName(info.st_uid);
    bits.group = groupName(info.st_gid);
    bits.groupRead = info.st_mode & S_IRGRP;
    bits.groupWrite = info.st_mode & S_IWGRP;
    bits.otherRead = info.st_mode & S_IROTH;
    bits.otherWrite = info.st_mode & S_IWOTH;
    bits.setGroupId = info.st_mode & S_ISGID;
    return bits;
}

} // namespace lp
