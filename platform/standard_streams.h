#pragma once

/// Makes standard input, output and error carry bytes as they are, where
/// the C library would otherwise turn line ends on them: the failure
/// reports and custdat's lists end their lines themselves. Called first.
void TakeStandardStreamsAsBytes();
