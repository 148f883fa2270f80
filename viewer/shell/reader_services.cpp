#include "shell/reader_services.h"

namespace lect32 {

ReaderServices& Services() {
    static ReaderServices services;
    return services;
}

}  // namespace lect32
