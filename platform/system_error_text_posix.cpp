#include "platform/system_error_text.h"

#include <cerrno>
#include <cstring>

namespace tt {

Refusal refusalOf(int code)
{
    switch (code) {
    case EBUSY:
    case ETXTBSY:
    case EWOULDBLOCK:
        return Refusal::Busy;
    case EACCES:
    case EPERM:
        return Refusal::Denied;
    default:
        return Refusal::Other;  // no file is refused for a read-only mark alone

    }
}

bool isMissingError(int code) { return code == ENOENT || code == ENOTDIR; }

bool isPermissionRefusal(int code) { return refusalOf(code) == Refusal::Denied; }

bool mayPassSoon(int code) { return refusalOf(code) == Refusal::Busy; }

int lastSystemError() { return errno; }

void setLastSystemError(int code) { errno = code; }

int systemCodeOf(Refusal refusal)
{
    switch (refusal) {
    case Refusal::Busy: return EBUSY;
    case Refusal::Denied: return EACCES;
    case Refusal::ReadOnly:       // renaming or deleting looks at the folder only
    case Refusal::DeletePending:  // a deleted file's name is free at once
        return 0;
    case Refusal::Other: break;
    }
    return EIO;
}

std::string systemErrorText(int code)
{
    switch (code) {
    case ENOENT:
    case ENOTDIR:
        return "no existe";
    case EACCES:
    case EPERM:
        return "permiso denegado";
    case EBUSY:
    case ETXTBSY:
    case EWOULDBLOCK:
        return "otro programa lo tiene abierto";
    case ENOSPC:
    case EDQUOT:
        return "no queda espacio en el disco";
    case EFBIG:
        return "el archivo es demasiado grande";
    case EROFS:
        return "el disco es de solo lectura";
    case EEXIST:
        return "ya existe";
    case EISDIR:
        return "es una carpeta";
    case ENAMETOOLONG:
        return "la ruta es demasiado larga";
    default:
        return std::string("error del sistema ") + std::to_string(code) + " (" + std::strerror(code) + ")";
    }
}

}  // namespace tt
