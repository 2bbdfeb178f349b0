#include "HttpData.h"

HttpData* HttpData::m_httpData = nullptr;

HttpData* HttpData::getInstance() {
    // Lives to the end of the process by design: readers keep the pointer.
    static HttpData instance;
    if (m_httpData == nullptr) m_httpData = &instance;
    return m_httpData;
}
