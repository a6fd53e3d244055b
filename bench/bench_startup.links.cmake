dz_bench_links(bench_startup dz_fake_service Qt6::Core)
if(TARGET bench_startup AND TARGET main)
  add_dependencies(bench_startup main)
  target_compile_definitions(bench_startup PRIVATE
    DZ_MAIN_EXE="$<TARGET_FILE:main>" DZ_SOURCE_ROOT="${PROJECT_SOURCE_DIR}")
endif()
