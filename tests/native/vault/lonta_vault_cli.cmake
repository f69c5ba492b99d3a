# Drives the lonta-vault tool as a user would, with the password on stdin.
# Run with -DTOOL=<lonta-vault> -DDATA=<tests/data/vault> -DWORK=<scratch folder>.

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

set(failures 0)

# run(<name> <expected exit> <stdin file> <stdout file> args...): runs the
# tool and sets <name>_err to its standard error.
function(run name expected_exit input output)
  execute_process(
    COMMAND "${TOOL}" ${ARGN}
    INPUT_FILE "${input}"
    OUTPUT_FILE "${output}"
    ERROR_VARIABLE err
    RESULT_VARIABLE exit)
  if(NOT exit EQUAL expected_exit)
    message(SEND_ERROR "${name}: exit ${exit}, expected ${expected_exit}; stderr: ${err}")
  endif()
  set(${name}_err "${err}" PARENT_SCOPE)
endfunction()

function(expect_equal name actual expected)
  if(NOT "${actual}" STREQUAL "${expected}")
    message(SEND_ERROR "${name}: got [${actual}], expected [${expected}]")
  endif()
endfunction()

function(expect_same_file name actual expected)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${actual}" "${expected}" RESULT_VARIABLE differ)
  if(differ)
    file(READ "${actual}" got)
    message(SEND_ERROR "${name}: output differs from ${expected}: [${got}]")
  endif()
endfunction()

set(doc "${WORK}/document.json")
set(vault "${WORK}/backup.lonta")
set(out "${WORK}/out.txt")
set(empty "${WORK}/empty.txt")
set(right "${WORK}/right.txt")
set(right_crlf "${WORK}/right-crlf.txt")
set(wrong "${WORK}/wrong.txt")
set(fixture_password "${WORK}/fixture-password.txt")

# No trailing newline, non-ASCII text, quotes, a tab and a final space.
file(WRITE "${doc}" "{\"note\":\"ğüşıöç €\\n\\\"quoted\\\"\",\"tab\":\"\t\"} ")
file(WRITE "${empty}" "")
file(WRITE "${right}" "correct horse battery staple\nsecond line is ignored\n")
file(WRITE "${right_crlf}" "correct horse battery staple\r\n")
file(WRITE "${wrong}" "correct horse battery stapler\n")
file(WRITE "${fixture_password}" "correct horse battery")

run(help 0 "${empty}" "${out}" --help)
file(READ "${out}" help_text)
if(NOT help_text MATCHES "encrypt DOCFILE OUTFILE")
  message(SEND_ERROR "--help does not list the commands: ${help_text}")
endif()
run(usage 1 "${empty}" "${out}" decrypt)

run(encrypt 0 "${right}" "${out}" encrypt "${doc}" "${vault}")
run(encrypt_again 1 "${right}" "${out}" encrypt "${doc}" "${vault}")
expect_equal(encrypt_again "${encrypt_again_err}" "vault_exists\n")
run(encrypt_short 1 "${WORK}/empty.txt" "${out}" encrypt "${doc}" "${WORK}/other.lonta")
expect_equal(encrypt_short "${encrypt_short_err}" "password_too_short\n")

run(info 0 "${empty}" "${out}" info "${vault}")
file(READ "${out}" info_text)
expect_equal(info "${info_text}" "version: 1\nkdf: argon2id\nm_cost: 65536\nt_cost: 3\np_cost: 4\n")

run(decrypt 0 "${right}" "${out}" decrypt "${vault}")
expect_same_file(decrypt "${out}" "${doc}")

run(verify_crlf 0 "${right_crlf}" "${out}" verify "${vault}")
file(READ "${out}" verify_text)
expect_equal(verify_crlf "${verify_text}" "ok\n")

run(verify_wrong 1 "${wrong}" "${out}" verify "${vault}")
expect_equal(verify_wrong "${verify_wrong_err}" "wrong_password\n")
run(decrypt_wrong 1 "${wrong}" "${out}" decrypt "${vault}")
expect_equal(decrypt_wrong "${decrypt_wrong_err}" "wrong_password\n")
file(SIZE "${out}" printed)
expect_equal(decrypt_wrong_prints_nothing "${printed}" "0")

# A file sealed by an earlier build; a password given without a line end.
run(decrypt_fixture 0 "${fixture_password}" "${out}" decrypt "${DATA}/small_params.lonta")
expect_same_file(decrypt_fixture "${out}" "${DATA}/small_params.txt")

run(decrypt_not_utf8 1 "${right}" "${out}" decrypt "${DATA}/not_utf8.lonta")
expect_equal(decrypt_not_utf8 "${decrypt_not_utf8_err}" "read_failed:stream did not contain valid UTF-8\n")
run(info_missing 1 "${empty}" "${out}" info "${WORK}/missing.lonta")
expect_equal(info_missing "${info_missing_err}" "read_failed:No such file or directory (os error 2)\n")
run(info_not_json 1 "${empty}" "${out}" info "${DATA}/not_json.lonta")
expect_equal(info_not_json "${info_not_json_err}" "invalid_vault\n")
