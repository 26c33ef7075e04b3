# The reference service, over a real loopback socket.
set(SERVICE_TEST_SUPPORT service/ServiceCalls.h service/ServiceCalls.cpp)
nilar_add_test(ServiceContractTest SOURCES service/ServiceContractTest.cpp ${SERVICE_TEST_SUPPORT})
nilar_add_test(ServiceIsolationTest SOURCES service/ServiceIsolationTest.cpp ${SERVICE_TEST_SUPPORT})
nilar_add_test(ServiceBadRequestTest SOURCES service/ServiceBadRequestTest.cpp)
nilar_add_test(ServiceLedgerTest SOURCES service/ServiceLedgerTest.cpp ${SERVICE_TEST_SUPPORT}
    LIBS nilar-service-core)
nilar_add_test(ServicePurgeTest SOURCES service/ServicePurgeTest.cpp ${SERVICE_TEST_SUPPORT}
    LIBS nilar-service-core)
nilar_add_test(ServiceReadersTest SOURCES service/ServiceReadersTest.cpp ${SERVICE_TEST_SUPPORT})
nilar_add_test(ServiceSessionTest SOURCES service/ServiceSessionTest.cpp LIBS Qt6::Sql)
nilar_add_test(ServiceTransportTest SOURCES service/ServiceTransportTest.cpp)
nilar_add_test(ServiceConnectionsTest SOURCES service/ServiceConnectionsTest.cpp)
nilar_add_test(ServiceFloodTest SOURCES service/ServiceFloodTest.cpp LIBS Qt6::Sql)
nilar_add_test(ServiceFairnessTest SOURCES service/ServiceFairnessTest.cpp)
nilar_add_test(FairWorkersTest SOURCES service/FairWorkersTest.cpp LIBS nilar-service-core)
