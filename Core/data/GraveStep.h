#pragma once

// The extra step a sensitive write can need before the server accepts it.
enum class GraveStep {
    Business, // complete the business details ("business_setup_required")
    Code,     // enter a fresh verification code (one of Grave::MFA_CODES())
    Password, // enter the password again ("password_step_required")
};
