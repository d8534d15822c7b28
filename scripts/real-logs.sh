# The folder of the saved logs of real computers, from the project's root (tests/CMakeLists.txt
# reads this line too).
real_logs=../shared/fixtures/real
