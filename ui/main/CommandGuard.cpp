/*
 * Runs a command and turns any exception it throws into a critical message box, so the caller
 * learns only whether the command finished.
 */
#include "ui/main/CommandGuard.h"

#include "model/Errors.h"
#include "platform/Desktop.h"

#include <exception>
#include <new>
#include <string>

bool RunGuarded(Desktop& desktop, const std::function<void()>& Command) {
    std::string message;
    try {
        Command();
        return true;
    } catch (const ZvrError& error) {
        message = error.what();
    } catch (const std::bad_alloc&) {
        // bad_alloc is caught before std::exception, from which it derives, so the fixed memory
        // text is shown instead of its what() text.
        message = "Not enough memory to complete the command.";
    } catch (const std::exception& error) {
        message = error.what();
    } catch (...) {
        message = "An unexpected error ended the command.";
    }
    desktop.MessageBox(message, "Error Message", MsgIcon::Critical, MsgButtons::OK);
    return false;
}
