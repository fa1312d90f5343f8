#include "platform/dsi/dsi.h"

const char *DSI::toString(ResultType result)
{
    switch (result) {
    case RESULT_NOP:
        return "RESULT_NOP";
    case RESULT_DSI_IMPORT:
        return "RESULT_DSI_IMPORT";
    case RESULT_OK:
        return "RESULT_OK";
    case RESULT_INVALID:
        return "RESULT_INVALID";
    case RESULT_DATA_OK:
        return "RESULT_DATA_OK";
    case RESULT_DATA_INVALID:
        return "RESULT_DATA_INVALID";
    case RESULT_REQUEST_ERROR:
        return "RESULT_REQUEST_ERROR";
    case RESULT_REQUEST_BUSY:
        return "RESULT_REQUEST_BUSY";
    }
    return "UNKNOWN";
}
